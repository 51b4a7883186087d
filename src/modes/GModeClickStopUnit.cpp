/*
 * Waits for a pointer release, stops the unit's animation and passes the turn to the controller
 * among its parents. OnEnable notes the frame in which the turn starts, Update acts on a release
 * after it, and the controller later calls IsOnMark to judge the resting place.
 */
#include "modes/GModeClickStopUnit.h"

#include "engine/anim/Animation.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "modes/GModeClickStopController.h"

namespace rv {

RV_REGISTER_TYPE(GModeClickStopUnit)

void GModeClickStopUnit::Describe(engine::TypeBuilder<GModeClickStopUnit>& b) {
    b.Field("targetObject", &GModeClickStopUnit::targetObject)
        .Field("targetPosition", &GModeClickStopUnit::targetPosition)
        .Field("thresholdDistance", &GModeClickStopUnit::thresholdDistance);
}

void GModeClickStopUnit::OnEnable() {
    m_ActivatedFrame = engine::Time::frameCount();
}

void GModeClickStopUnit::Update() {
    // The release that stops one unit activates the next in the same frame, say 500; that next
    // unit has to wait for frame 501, or the same release could stop it too.
    if (engine::Time::frameCount() == m_ActivatedFrame || !engine::Input::GetMouseButtonUp(0)) return;
    SetEnabled(false);
    // Must come before ShowNext, which for the last unit judges the positions at once.
    if (engine::Animation* anim = gameObject().GetComponentInChildren<engine::Animation>()) anim->Stop();
    if (auto* controller = gameObject().GetComponentInParent<GModeClickStopController>()) {
        controller->ShowNext();
    } else {
        engine::Debug::LogError("GModeClickStopUnit on '" + gameObject().Path() +
                                "' has no controller above it");
    }
}

bool GModeClickStopUnit::IsOnMark() const {
    const engine::Object* target = targetObject.get();
    const engine::Transform* mark = targetPosition.get();
    if (!target || !mark) {
        engine::Debug::LogError("GModeClickStopUnit on '" + gameObject().Path() +
                                "' lacks its target object or target position");
        return false;
    }
    const engine::Vector3 a = target->transform().position();
    const engine::Vector3 b = mark->position();
    // An offset of (0.6, 0.7) gives about 0.92 and passes the default threshold of 1, whatever the
    // z offset.
    return engine::Vector2::Distance({a.x, a.y}, {b.x, b.y}) <= thresholdDistance;
}

}  // namespace rv
