#pragma once

#include <cstdint>

namespace engine {

// The particle system's own random numbers: the same seed gives the same sequence on every machine
// (no standard distributions, whose output differs between libraries).
class ParticleRandom {
public:
    explicit ParticleRandom(std::uint64_t seed = 0) : state_(seed) {}

    std::uint32_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
    // In [0, 1).
    float Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    // In [a, b) (or [b, a) when b < a).
    float Range(float a, float b) { return a + (b - a) * Value(); }

private:
    std::uint64_t state_;
};

}  // namespace engine
