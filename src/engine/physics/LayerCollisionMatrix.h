#pragma once

#include <array>
#include <cstdint>

#include "engine/core/LayerMask.h"

namespace engine {

// Which layers' colliders may touch which: 32 × 32 and symmetric, every pair colliding at first. A
// layer out of 0..31 collides with everything.
class LayerCollisionMatrix {
public:
    LayerCollisionMatrix();

    /// Makes two layers ignore each other (or collide again); false, with an error logged, for a layer
    /// out of range.
    bool SetIgnore(int layerA, int layerB, bool ignore);
    /// Whether colliders on the two layers may touch.
    bool Collide(int layerA, int layerB) const;
    /// The layers that `layer` collides with, as a mask; 0 for a layer out of range.
    int MaskOf(int layer) const;

private:
    std::array<std::uint32_t, LayerMask::kLayerCount> rows_;
};

}  // namespace engine
