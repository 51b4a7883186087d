#pragma once

#include <cstdint>
#include <functional>

namespace rv {

// The game's random numbers. Tests replace the source to make draws known.
class GameRandom {
public:
    // A uniform integer from `lo` to `hi`, both included (`lo` when `hi` < `lo`).
    using Source = std::function<std::int64_t(std::int64_t lo, std::int64_t hi)>;

    static std::int64_t Draw(std::int64_t lo, std::int64_t hi);
    static int Range(int minInclusive, int maxInclusive);
    // A uniform float from 0 to 1, both included.
    static float Unit();

    static constexpr std::int64_t kUnitSteps = 1 << 24;

    // Restarts the shared generator from `seed`: every later draw follows from it.
    static void Seed(std::uint64_t seed);

    // Replaces the source until the guard goes.
    class ScopedSource {
    public:
        explicit ScopedSource(Source source);
        ~ScopedSource();
        ScopedSource(const ScopedSource&) = delete;
        ScopedSource& operator=(const ScopedSource&) = delete;

    private:
        Source previous_;
    };
};

}  // namespace rv
