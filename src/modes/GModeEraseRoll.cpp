/*
 * Lets one finger turn the container that carries the hidden picture, and finishes the mode once
 * enough of it has been brought out. A grab relates the finger's angle to the container's, each
 * drag event yields a new container angle, and TurnTo applies it. The base's brush count triggers
 * EraserEnded, which goes through End, and End also drops a drag still in progress.
 */
#include "modes/GModeEraseRoll.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "core/TUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody2D.h"
#include "modes/GModeEraseBall.h"

namespace rv {

RV_REGISTER_TYPE(GModeEraseRoll)

void GModeEraseRoll::Describe(engine::TypeBuilder<GModeEraseRoll>& /*b*/) {}

std::vector<std::string> GModeEraseRoll::SetupProblems() const {
    std::vector<std::string> problems = GModeEraseBase::SetupProblems();
    bool balls = false;
    // Searches from each child and not from the container, so a ball component on the container
    // itself does not count.
    for (const engine::Transform* child : transform().children())
        balls = balls || child->gameObject().GetComponentInChildren<GModeEraseBall>(true);
    if (!balls) problems.emplace_back("no GModeEraseBall below the object: nothing brings the picture out");
    return problems;
}

void GModeEraseRoll::OnBeginDrag(engine::PointerEventData& e) {
    const engine::Vector3 right = transform().right();
    // The container's angle now, read from where its x axis points: a right vector of (0, 1) gives
    // 90 degrees.
    const float present = std::atan2(right.y, right.x) * (180.0f / std::numbers::pi_v<float>);
    b_IsDrag = grab.BeginTurn(e, transform().position(), present);
    if (!b_IsDrag) engine::Debug::LogError(Who() + ": no main camera to turn with");
}

void GModeEraseRoll::OnDrag(engine::PointerEventData& e) {
    if (!b_IsDrag) return;
    if (const std::optional<float> angle = grab.Turn(e, transform().position())) TurnTo(*angle);
}

void GModeEraseRoll::OnEndDrag(engine::PointerEventData& /*e*/) {
    b_IsDrag = false;
}

void GModeEraseRoll::TurnTo(float degrees) {
    // A body turns through the physics step, so that its walls push the balls instead of jumping.
    if (engine::Rigidbody2D* body = gameObject().GetComponent<engine::Rigidbody2D>()) {
        body->MoveRotation(degrees);
        return;
    }
    transform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, degrees));
}

void GModeEraseRoll::EraserEnded() {
    RevealAll();
    // Read before End, so the vibration depends on the state in which the rate was reached, not on
    // what End leaves.
    const bool running = enabled();
    End("");
    if (running) TUtility::Vibrate(2);
}

void GModeEraseRoll::End(const std::string& key) {
    GModeEraseBase::End(key);
    b_IsDrag = false;
}

}  // namespace rv
