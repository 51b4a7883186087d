#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace rv {

// Random picks by integer weights, on the weights alone.
class WeightedPick {
public:
    // Weighted order: with total = 1 + the sum of the weights, position i scores r_i * (weight_i + 1) for a
    // uniform r_i from 0 to total - 1, drawn in array order. Positions by score, highest first; equal
    // scores keep array order.
    static std::vector<std::size_t> Order(std::span<const int> weights);
    // A draw from a pool holding each position weight-many times, leaving out the `ignored` positions.
    // Nothing (and an error logged) when no position with a positive weight is left.
    static std::optional<std::size_t> FromPool(std::span<const int> weights,
                                               std::span<const std::size_t> ignored);
};

}  // namespace rv
