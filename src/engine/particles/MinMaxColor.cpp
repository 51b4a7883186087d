/*
 * Picks a particle's colour and converts the setting to and from JSON. The random flag decides the
 * stored form: one colour for a constant, a list of two for a blend, and Read restores the flag
 * from that form.
 */
#include "engine/particles/MinMaxColor.h"

#include "engine/particles/ParticleRandom.h"

namespace engine {

// One draw serves as the blend factor for the whole colour, so results lie on the line between the
// two. A constant draws nothing from the sequence.
Color MinMaxColor::Evaluate(ParticleRandom& rng) const {
    return random ? Color::Lerp(min, max, rng.Value()) : min;
}

std::string FieldCodec<MinMaxColor>::TypeName() {
    return "MinMaxColor";
}

bool FieldCodec<MinMaxColor>::Read(const Json& v, MinMaxColor& out, LoadContext& c) {
    // A pair is a list whose first entry is itself a colour (a list or a "#..." text).
    std::string text;
    // [1, 0, 0] starts with a number and is a single colour, while [[1, 0, 0], [0, 0, 1]] is a
    // pair. The size test comes first so that entry 0 exists.
    const bool pair =
        json_access::IsArray(v) && json_access::Size(v) > 0 &&
        (json_access::IsArray(json_access::At(v, 0)) || json_access::GetString(json_access::At(v, 0), text));
    if (pair) {
        if (json_access::Size(v) != 2) {
            c.Error("expected a colour or a list of two colours");
            return false;
        }
        // Read into locals so that out keeps its old value if either colour fails.
        Color a, b;
        if (!FieldCodec<Color>::Read(json_access::At(v, 0), a, c) ||
            !FieldCodec<Color>::Read(json_access::At(v, 1), b, c))
            return false;
        out = MinMaxColor::Between(a, b);
        return true;
    }
    Color color;
    if (!FieldCodec<Color>::Read(v, color, c)) return false;
    out = MinMaxColor::Constant(color);
    return true;
}

bool FieldCodec<MinMaxColor>::Write(const MinMaxColor& value, Json& out, WriteContext& c) {
    if (!value.random) return FieldCodec<Color>::Write(value.min, out, c);
    json_access::SetList(out);
    return FieldCodec<Color>::Write(value.min, json_access::Append(out), c) &&
           FieldCodec<Color>::Write(value.max, json_access::Append(out), c);
}

}  // namespace engine
