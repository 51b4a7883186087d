/*
 * Lets a drag pull the object from its starting place and decides on release whether it went far
 * enough. Drag events move it through grab and UpdatePosition; Update glides it back while no drag
 * runs and the distance is short. defaultPos, taken in Awake, is the origin for the distance, the
 * glide and the locked axes.
 */
#include "modes/GModeDragAway.h"

#include <algorithm>
#include <string>

#include "core/TUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/PointerEventData.h"
#include "engine/view/Camera.h"
#include "platform/Common.h"

namespace rv {

RV_REGISTER_TYPE(GModeDragAway)

void GModeDragAway::Describe(engine::TypeBuilder<GModeDragAway>& b) {
    b.Field("m_DistanceAway", &GModeDragAway::m_DistanceAway)
        .Field("LerpSpeed", &GModeDragAway::LerpSpeed)
        .Field("LockX", &GModeDragAway::LockX)
        .Field("LockY", &GModeDragAway::LockY)
        .Field("StartDisable", &GModeDragAway::StartDisable);
}

void GModeDragAway::Awake() {
    GModeBase::Awake();
    defaultPos = transform().position();
    if (StartDisable) SetEnabled(false);
}

bool GModeDragAway::IsFinish() const {
    if (b_IsDrag || !defaultPos) return false;
    // An offset of (1.5, 1.5) measures about 2.12 and passes the default distance of 2, whatever
    // the z offset.
    return (transform().position() - *defaultPos).xy().Magnitude() >= m_DistanceAway;
}

void GModeDragAway::Update() {
    if (b_IsDrag || IsFinish() || !defaultPos) return;
    // At 60 frames per second the default speed gives a t of about 0.17; a frame of 0.1 seconds or
    // longer gives 1 and lands at home.
    const float t = std::clamp(engine::Time::deltaTime() * LerpSpeed, 0.0f, 1.0f);
    UpdatePosition(engine::Vector3::Lerp(transform().position(), *defaultPos, t));
}

void GModeDragAway::OnBeginDrag(engine::PointerEventData& e) {
    b_IsDrag = grab.Begin(e, transform().position(), "GModeDragAway '" + gameObject().name() + "'");
}

void GModeDragAway::OnDrag(engine::PointerEventData& e) {
    if (!b_IsDrag) return;
    if (auto p = grab.Follow(e)) UpdatePosition(*p);
}

void GModeDragAway::OnEndDrag(engine::PointerEventData& /*e*/) {
    // Cleared before the test, because IsFinish is false during a drag.
    b_IsDrag = false;
    if (IsFinish()) {
        TUtility::Vibrate(2);
        End("");
    }
}

void GModeDragAway::UpdatePosition(engine::Vector3 p) {
    if (defaultPos) {
        if (LockX) p.x = defaultPos->x;
        if (LockY) p.y = defaultPos->y;
    }
    transform().SetPosition(p);
}

}  // namespace rv
