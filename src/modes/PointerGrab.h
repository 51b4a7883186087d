#pragma once

#include <optional>
#include <string_view>

#include "engine/math/Vector3.h"

namespace engine {
struct PointerEventData;
}  // namespace engine

namespace rv {

// Where a dragged object was taken hold of: the pointer's world point (`worldPos`) and the object's
// offset from it (`deltaDir`), kept so that the object follows the pointer without jumping.
struct PointerGrab {
    engine::Vector3 deltaDir;
    engine::Vector3 worldPos;

    // Takes hold of an object at `position` under the pointer, with the grab's sound and vibration;
    // false (logged for `who`) without a main camera.
    bool Begin(const engine::PointerEventData& e, engine::Vector3 position, std::string_view who);
    // Where the held object goes for the pointer now; nothing without a main camera.
    std::optional<engine::Vector3> Follow(const engine::PointerEventData& e);
};

}  // namespace rv
