/*
 * Turns integer weights into random choices by position, so callers map the results back to their
 * own arrays. Order ranks every position by a randomized score, while FromPool makes a single draw
 * in strict proportion to the weights. Both take their numbers from GameRandom, so a replaced
 * source makes them repeatable.
 */
#include "core/WeightedPick.h"

#include <algorithm>
#include <cstdint>

#include "core/GameRandom.h"
#include "engine/core/Debug.h"

namespace rv {

std::vector<std::size_t> WeightedPick::Order(std::span<const int> weights) {
    // Starting at 1 keeps the draw range valid when all weights are 0; the 64-bit sum does not
    // overflow where an int would.
    std::int64_t total = 1;
    for (int w : weights) total += w;
    std::vector<std::int64_t> scores;
    scores.reserve(weights.size());
    // Weights 1 and 3 give total 5; draws of 3 and 2 score 3 * 2 = 6 and 2 * 4 = 8, so position 1
    // comes first.
    for (int w : weights) scores.push_back(GameRandom::Draw(0, total - 1) * (std::int64_t{w} + 1));
    std::vector<std::size_t> order(weights.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
    return order;
}

std::optional<std::size_t> WeightedPick::FromPool(std::span<const int> weights,
                                                  std::span<const std::size_t> ignored) {
    // Drawing from the pool without the ignored entries gives each remaining entry the same chance as
    // drawing from the whole pool until an entry outside `ignored` comes up.
    std::int64_t size = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] > 0 && std::find(ignored.begin(), ignored.end(), i) == ignored.end())
            size += weights[i];
    }
    if (size == 0) {
        engine::Debug::LogError("weighted pick: no award with a positive weight is left to pick");
        return std::nullopt;
    }
    std::int64_t entry = GameRandom::Draw(0, size - 1);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // Must skip exactly what the sum above left out, or the entry would land on the wrong
        // position. With weights 2, 0, 3 and entry 3, position 0 takes off 2, position 1 is
        // skipped, and 1 < 3 picks position 2.
        if (weights[i] <= 0 || std::find(ignored.begin(), ignored.end(), i) != ignored.end()) continue;
        if (entry < weights[i]) return i;
        entry -= weights[i];
    }
    // A draw within its range returns inside the loop; only a replaced source that goes beyond the
    // range gets here.
    return std::nullopt;
}

}  // namespace rv
