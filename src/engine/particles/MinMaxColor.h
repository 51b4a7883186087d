#pragma once

#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/math/Color.h"

namespace engine {

class ParticleRandom;

// A start colour of a particle: a constant, or a random blend between two colours.
// Serialized as a colour ([r, g, b(, a)] or "#RRGGBB(AA)") or a list of two colours.
struct MinMaxColor {
    Color min = Color::White();
    Color max = Color::White();
    bool random = false;

    static MinMaxColor Constant(Color c) { return {c, c, false}; }
    static MinMaxColor Between(Color a, Color b) { return {a, b, true}; }

    Color Evaluate(ParticleRandom& rng) const;
};

template <>
struct FieldCodec<MinMaxColor> {
    static std::string TypeName();
    static bool Read(const Json& v, MinMaxColor& out, LoadContext& c);
    static bool Write(const MinMaxColor& value, Json& out, WriteContext& c);
};

}  // namespace engine
