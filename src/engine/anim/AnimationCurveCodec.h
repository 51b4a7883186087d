#pragma once

#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/FieldCodec.h"

namespace engine {

// A curve as a field (in scenes and graphs): {"keys": [[time, value] or [time, value, inTangent, outTangent], ...],
// "tangents": "linear" (default), "smooth" or "constant" for the keys given without tangents}; key
// times increase. A tangent may be "inf" or "-inf" (a step).
template <>
struct FieldCodec<AnimationCurve> {
    static std::string TypeName();
    static bool Read(const Json& v, AnimationCurve& out, LoadContext& c);
    static bool Write(const AnimationCurve& value, Json& out, WriteContext& c);
};

// The "keys" and "tangents" members of a curve object (other members are the caller's); false with the
// problem reported.
bool ReadCurveKeys(const Json& object, AnimationCurve& out, LoadContext& c);

}  // namespace engine
