/*
 * Stores at the grab the difference between pointer and object, as a world offset or as an angle,
 * and applies it to later pointer positions; Begin must succeed before Follow, and BeginTurn
 * before Turn.
 */
#include "modes/PointerGrab.h"

#include <cmath>
#include <numbers>

#include "engine/input/PointerEventData.h"
#include "engine/view/Camera.h"

namespace rv {

namespace {
// Degrees (atan2) of the line from `centre`'s place on screen to the pointer.
std::optional<float> PointerAngle(const engine::PointerEventData& e, engine::Vector3 centre) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    const engine::Vector3 c = cam->WorldToScreenPoint(centre);
    return std::atan2(e.position.y - c.y, e.position.x - c.x) * (180.0f / std::numbers::pi_v<float>);
}
}  // namespace

bool PointerGrab::Begin(const engine::PointerEventData& e, engine::Vector3 position) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    worldPos = cam->ScreenToWorldPoint({e.position.x, e.position.y, 0.0f});
    // With the object at (3, 2, 5) and the pointer at (1, 1, -10) the offset is (2, 1, 15), so
    // Follow gives back (3, 2, 5) until the pointer moves.
    deltaDir = position - worldPos;
    return true;
}

std::optional<engine::Vector3> PointerGrab::Follow(const engine::PointerEventData& e) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    worldPos = cam->ScreenToWorldPoint({e.position.x, e.position.y, 0.0f});
    return worldPos + deltaDir;
}

bool PointerGrab::BeginTurn(const engine::PointerEventData& e, engine::Vector3 centre, float presentDegrees) {
    const std::optional<float> pointer = PointerAngle(e, centre);
    if (!pointer) return false;
    // With the pointer at 30 degrees and the object at 10 this stores 20; a pointer later at 75
    // then gives 55 in Turn.
    startAngle = *pointer - presentDegrees;
    return true;
}

std::optional<float> PointerGrab::Turn(const engine::PointerEventData& e, engine::Vector3 centre) const {
    const std::optional<float> pointer = PointerAngle(e, centre);
    if (!pointer) return std::nullopt;
    // Not wrapped: a pointer crossing from 179 to -179 degrees lowers the result by 358, which as
    // a rotation equals 2 degrees more.
    return *pointer - startAngle;
}

}  // namespace rv
