/*
 * Picks a particle's number and converts the setting to and from JSON, where a plain number means
 * constant and a two-entry list means random.
 */
#include "engine/particles/MinMaxFloat.h"

#include "engine/particles/ParticleRandom.h"

namespace engine {

float MinMaxFloat::Evaluate(ParticleRandom& rng) const {
    return random ? rng.Range(min, max) : min;
}

std::string FieldCodec<MinMaxFloat>::TypeName() {
    return "MinMaxFloat";
}

// Changes out only after every part has been read. The order of the two numbers is not checked:
// [3, 1] is kept as min 3 and max 1, which Range and Largest both handle.
bool FieldCodec<MinMaxFloat>::Read(const Json& v, MinMaxFloat& out, LoadContext& c) {
    if (json_access::IsArray(v)) {
        if (json_access::Size(v) != 2) {
            c.Error("expected a number or [min, max]");
            return false;
        }
        float a = 0.0f, b = 0.0f;
        if (!FieldCodec<float>::Read(json_access::At(v, 0), a, c) ||
            !FieldCodec<float>::Read(json_access::At(v, 1), b, c))
            return false;
        out = MinMaxFloat::Between(a, b);
        return true;
    }
    float value = 0.0f;
    if (!FieldCodec<float>::Read(v, value, c)) return false;
    out = MinMaxFloat::Constant(value);
    return true;
}

bool FieldCodec<MinMaxFloat>::Write(const MinMaxFloat& value, Json& out, WriteContext& c) {
    // Tests the flag, not equality, so a random range with equal ends stays a list and remains
    // random when read back.
    if (!value.random) return FieldCodec<float>::Write(value.min, out, c);
    json_access::SetList(out);
    return FieldCodec<float>::Write(value.min, json_access::Append(out), c) &&
           FieldCodec<float>::Write(value.max, json_access::Append(out), c);
}

}  // namespace engine
