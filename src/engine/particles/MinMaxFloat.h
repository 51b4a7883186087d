#pragma once

#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

class ParticleRandom;

// A start value of a particle: a constant, or a random value between two numbers.
// Serialized as a number (constant) or [min, max].
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;
    bool random = false;

    static MinMaxFloat Constant(float v) { return {v, v, false}; }
    static MinMaxFloat Between(float a, float b) { return {a, b, true}; }

    // Draws from `rng` only when random, so constants do not shift the sequence of other values.
    float Evaluate(ParticleRandom& rng) const;
    float Largest() const { return min > max ? min : max; }
};

template <>
struct FieldCodec<MinMaxFloat> {
    static std::string TypeName();
    static bool Read(const Json& v, MinMaxFloat& out, LoadContext& c);
    static bool Write(const MinMaxFloat& value, Json& out, WriteContext& c);
};

}  // namespace engine
