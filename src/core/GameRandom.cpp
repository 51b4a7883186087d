/*
 * Draws uniform integers from a replaceable source or, when none is set, from one shared 64-bit
 * Mersenne Twister. Range and Unit both go through Draw, so a replaced source governs them too.
 */
#include "core/GameRandom.h"

#include <random>

namespace rv {

namespace {
GameRandom::Source& CurrentSource() {
    static GameRandom::Source source;
    return source;
}
std::mt19937_64& Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}
}  // namespace

std::int64_t GameRandom::Draw(std::int64_t lo, std::int64_t hi) {
    // Returns before the distribution, which requires lo <= hi; no number is used up, so a seeded
    // sequence does not advance.
    if (hi <= lo) return lo;
    if (const Source& s = CurrentSource()) return s(lo, hi);
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(Engine());
}

void GameRandom::Seed(std::uint64_t seed) {
    Engine().seed(seed);
}

int GameRandom::Range(int minInclusive, int maxInclusive) {
    return static_cast<int>(Draw(minInclusive, maxInclusive));
}

float GameRandom::Unit() {
    // A draw of 8388608, half of kUnitSteps, gives 0.5.
    return static_cast<float>(static_cast<double>(Draw(0, kUnitSteps)) / static_cast<double>(kUnitSteps));
}

GameRandom::ScopedSource::ScopedSource(Source source) : previous_(std::move(CurrentSource())) {
    CurrentSource() = std::move(source);
}

GameRandom::ScopedSource::~ScopedSource() {
    // Guards must end in reverse order of creation, since each puts back the source it found.
    CurrentSource() = std::move(previous_);
}

}  // namespace rv
