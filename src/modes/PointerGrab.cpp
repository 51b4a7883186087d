/*
 * Turns pointer positions into world positions for a dragged object. Begin must succeed first, as
 * it stores the offset that Follow adds to each new pointer position.
 */
#include "modes/PointerGrab.h"

#include <string>

#include "core/TUtility.h"
#include "engine/core/Debug.h"
#include "engine/input/PointerEventData.h"
#include "engine/view/Camera.h"
#include "platform/Common.h"

namespace rv {

bool PointerGrab::Begin(const engine::PointerEventData& e, engine::Vector3 position, std::string_view who) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        engine::Debug::LogError(std::string(who) + ": no main camera to drag with");
        return false;
    }
    worldPos = cam->ScreenToWorldPoint({e.position.x, e.position.y, 0.0f});
    // With the pointer at (3, 2) and the object at (4, 2) the offset is (1, 0), so a pointer at
    // (5, 5) later puts the object at (6, 5).
    deltaDir = position - worldPos;
    Common::PlaySoundEffect("Common:button2");
    TUtility::Vibrate(1);
    return true;
}

std::optional<engine::Vector3> PointerGrab::Follow(const engine::PointerEventData& e) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    worldPos = cam->ScreenToWorldPoint({e.position.x, e.position.y, 0.0f});
    return worldPos + deltaDir;
}

}  // namespace rv
