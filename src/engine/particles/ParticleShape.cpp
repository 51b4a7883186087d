/*
 * Chooses a start point and direction for a new particle from one of three shapes, and describes
 * the shape's fields and type names for serialization. Sample takes its randomness only from the
 * generator passed in, so the same seed and settings repeat the same particles.
 */
#include "engine/particles/ParticleShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/particles/NamedEnum.h"
#include "engine/particles/ParticleRandom.h"

namespace engine {

namespace {
// Entries are found by value or name, not by position.
constexpr NamedEnum<ParticleShape::Type> kTypes[] = {{"Cone", ParticleShape::Type::Cone},
                                                     {"Circle", ParticleShape::Type::Circle},
                                                     {"Box", ParticleShape::Type::Box}};
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}  // namespace

RV_REGISTER_TYPE(ParticleShape)

void ParticleShape::Describe(TypeBuilder<ParticleShape>& b) {
    b.Field("shapeType", &ParticleShape::shapeType)
        .Field("angle", &ParticleShape::angle)
        .Field("radius", &ParticleShape::radius)
        .Field("radiusThickness", &ParticleShape::radiusThickness)
        .Field("boxSize", &ParticleShape::boxSize);
}

// The number of draws depends on the shape: one for Cone, two for Circle, three for Box. Changing
// the number or order of draws alters what a given seed produces.
void ParticleShape::Sample(ParticleRandom& rng, Vector3& position, Vector3& direction) const {
    switch (shapeType) {
        case Type::Cone: {
            // One draw sets both position and lean, so particles fan out without crossing. With u
            // = 0.5, radius 1 and angle 25, the start is x = 0.5 and the lean 12.5 degrees.
            const float u = rng.Range(-1.0f, 1.0f);
            const float lean = u * angle * kDegToRad;
            position = {u * radius, 0, 0};
            direction = {std::sin(lean), std::cos(lean), 0};
            return;
        }
        case Type::Circle: {
            const float theta = rng.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
            const float thickness = std::clamp(radiusThickness, 0.0f, 1.0f);
            // sqrt spreads points evenly over the area of the filled part.
            const float inner = 1.0f - thickness;
            // Thickness 0.5 gives inner 0.5, so the root runs over 0.25..1 and r from half to the
            // full radius. Thickness 0 always gives the full radius, yet still uses up a draw.
            const float r = radius * std::sqrt(inner * inner + (1.0f - inner * inner) * rng.Value());
            direction = {std::cos(theta), std::sin(theta), 0};
            position = direction * r;
            return;
        }
        case Type::Box: {
            // Braced initializers are evaluated left to right, which fixes the draw order as x, y,
            // z.
            position = {rng.Range(-0.5f, 0.5f) * boxSize.x, rng.Range(-0.5f, 0.5f) * boxSize.y,
                        rng.Range(-0.5f, 0.5f) * boxSize.z};
            direction = Vector3::Up();
            return;
        }
    }
    // Reached only when shapeType holds none of the listed values; both outputs are still set.
    position = {};
    direction = Vector3::Up();
}

std::string FieldCodec<ParticleShape::Type>::TypeName() {
    return "ParticleShapeType";
}

bool FieldCodec<ParticleShape::Type>::Read(const Json& v, ParticleShape::Type& out, LoadContext& c) {
    return ReadNamedEnum<ParticleShape::Type>(v, out, kTypes, c);
}

bool FieldCodec<ParticleShape::Type>::Write(const ParticleShape::Type& value, Json& out, WriteContext& c) {
    return WriteNamedEnum<ParticleShape::Type>(value, out, kTypes, c);
}

}  // namespace engine
