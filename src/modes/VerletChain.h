#pragma once

#include <optional>
#include <vector>

#include "engine/math/Vector2.h"
#include "modes/RopeSegment.h"

namespace rv {

// The Verlet chain the ropes share: a list of points kept `length` apart by repeated passes.
class VerletChain {
public:
    /// `count` points at rest, the first at `anchor` and each next one `length` lower.
    static std::vector<RopeSegment> Hang(engine::Vector2 anchor, int count, float length);
    /// Moves every point but the first by its velocity plus `gravity` times `dt`.
    static void Move(std::vector<RopeSegment>& points, engine::Vector2 gravity, float dt);
    /// One pass: the first point on `first` (and the last on `last` when given), then each neighbouring
    /// pair pulled back toward `length` apart, the first pair by its second point alone.
    static void Constrain(std::vector<RopeSegment>& points, float length, engine::Vector2 first,
                          std::optional<engine::Vector2> last);
};

}  // namespace rv
