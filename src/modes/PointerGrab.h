#pragma once

#include <optional>

#include "engine/math/Vector3.h"

namespace engine {
struct PointerEventData;
}  // namespace engine

namespace rv {

// How a drag holds its object, through the main camera. Following: the pointer's world point
// (`worldPos`, at screen depth 0) and the object's offset from it (`deltaDir`), kept so that the object
// follows the pointer without jumping and keeps its own depth. Turning: `startAngle`, the pointer's
// angle about the object's place on screen less the object's own angle at the grab, so that the object
// turns with the finger from where it was.
struct PointerGrab {
    engine::Vector3 deltaDir;
    engine::Vector3 worldPos;
    float startAngle = 0.0f;

    // Takes hold of an object at `position` under the pointer; false without a main camera.
    bool Begin(const engine::PointerEventData& e, engine::Vector3 position);
    // Where the held object goes for the pointer now; nothing without a main camera.
    std::optional<engine::Vector3> Follow(const engine::PointerEventData& e);

    // Takes hold of an object at `centre`, turned `presentDegrees` about z, to turn it about its
    // centre; false without a main camera.
    bool BeginTurn(const engine::PointerEventData& e, engine::Vector3 centre, float presentDegrees);
    // Degrees about z the held object turns to for the pointer now; nothing without a main camera.
    std::optional<float> Turn(const engine::PointerEventData& e, engine::Vector3 centre) const;
};

}  // namespace rv
