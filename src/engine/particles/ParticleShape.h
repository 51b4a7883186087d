#pragma once

#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"

namespace engine {

class ParticleRandom;

// Where new particles start and which way they fly, in the object's space. Shapes lie in the x/y plane
// and point along +y (the object's up):
// - Cone: from a base line `radius` to either side of the origin, leaning out up to `angle` degrees
//   from +y at the ends of the line (straight up in its middle).
// - Circle: from a ring or disc of `radius` (`radiusThickness` 0 is the rim only, 1 the whole disc),
//   flying outwards from the centre.
// - Box: from anywhere inside a box of `boxSize` centred on the origin, flying along +y.
// Serialized: {"shapeType": "Cone"|"Circle"|"Box" (or 0..2), "angle": 25, "radius": 1,
//              "radiusThickness": 1, "boxSize": [1, 1, 0]}.
struct ParticleShape {
    RV_STRUCT(ParticleShape)
public:
    enum class Type { Cone = 0, Circle = 1, Box = 2 };

    Type shapeType = Type::Cone;
    float angle = 25.0f;
    float radius = 1.0f;
    float radiusThickness = 1.0f;
    Vector3 boxSize{1, 1, 0};

    // A start point and a unit direction.
    void Sample(ParticleRandom& rng, Vector3& position, Vector3& direction) const;
};

template <>
struct FieldCodec<ParticleShape::Type> {
    static std::string TypeName();
    static bool Read(const Json& v, ParticleShape::Type& out, LoadContext& c);
    static bool Write(const ParticleShape::Type& value, Json& out, WriteContext& c);
};

}  // namespace engine
