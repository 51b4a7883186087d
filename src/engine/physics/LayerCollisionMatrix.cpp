/*
 * Stores layer collisions as one 32-bit row per layer, where bit b of row a says whether a and b
 * collide. Writes go to both rows, so a query needs to read only one.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include "engine/core/Logger.h"

namespace engine {

namespace {

bool InRange(int layer) {
    return layer >= 0 && layer < LayerMask::kLayerCount;
}

}  // namespace

LayerCollisionMatrix::LayerCollisionMatrix() {
    rows_.fill(0xffffffffu);
}

bool LayerCollisionMatrix::SetIgnore(int layerA, int layerB, bool ignore) {
    if (!InRange(layerA) || !InRange(layerB)) {
        Logger::Instance().Write(LogType::Error, "IgnoreLayerCollision: layers must be 0..31");
        return false;
    }
    // Ignoring layers 2 and 5 clears bit 5 of row 2 and bit 2 of row 5; both must change to keep
    // the matrix symmetric.
    auto set = [&](int a, int b) {
        std::uint32_t& row = rows_[static_cast<std::size_t>(a)];
        row = ignore ? (row & ~(1u << b)) : (row | 1u << b);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    return true;
}

bool LayerCollisionMatrix::Collide(int layerA, int layerB) const {
    if (!InRange(layerA) || !InRange(layerB)) return true;
    return (rows_[static_cast<std::size_t>(layerA)] >> layerB & 1u) != 0;
}

int LayerCollisionMatrix::MaskOf(int layer) const {
    if (!InRange(layer)) return 0;
    return static_cast<int>(rows_[static_cast<std::size_t>(layer)]);
}

}  // namespace engine
