/*
 * Moves an object by drag and pulls it onto the first target in reach, or back to its start. The
 * drag events only set the position and b_IsDrag; Update does the rest: it picks the target, takes
 * over the drag, glides, and ends the mode with the target's key. selectTaget and b_IsLerpTo carry
 * a capture from one frame to the next, and Begin clears b_IsLerpTo for a new run.
 */
#include "modes/GModeDragMove.h"

#include <algorithm>
#include <string>
#include <utility>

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

RV_REGISTER_TYPE(GModeDragMove)

void GModeDragMove::Describe(engine::TypeBuilder<GModeDragMove>& b) {
    b.Field("m_TargetPosition", &GModeDragMove::m_TargetPosition)
        .Field("m_DistanceClose", &GModeDragMove::m_DistanceClose)
        .Field("LerpSpeed", &GModeDragMove::LerpSpeed)
        .Field("LockX", &GModeDragMove::LockX)
        .Field("LockY", &GModeDragMove::LockY)
        .Field("StartDisable", &GModeDragMove::StartDisable);
}

void GModeDragMove::Awake() {
    GModeBase::Awake();
    defaultPos = transform().position();
    for (std::size_t i = 0; i < m_TargetPosition.size(); ++i) {
        if (!m_TargetPosition[i].target)
            engine::Debug::LogError("GModeDragMove '" + gameObject().name() + "': target " +
                                    std::to_string(i) + " is not set and can never be reached");
    }
    if (StartDisable) SetEnabled(false);
}

void GModeDragMove::Begin(FinishCallback onFinish) {
    GModeBase::Begin(std::move(onFinish));
    b_IsLerpTo = false;
}

bool GModeDragMove::IsFinish() const {
    if (b_IsDrag || !selectTaget) return false;
    const std::optional<float> d = DistanceTo(*selectTaget);
    return d && *d < 0.1f;
}

std::optional<float> GModeDragMove::DistanceTo(std::size_t index) const {
    const engine::Transform* target = m_TargetPosition[index].target.get();
    if (!target) return std::nullopt;
    return (transform().position() - target->position()).xy().Magnitude();
}

void GModeDragMove::Update() {
    if (m_TargetPosition.empty()) return;
    // After a capture b_IsLerpTo keeps this search running without a finger, so the glide goes on
    // and the target is chosen afresh each frame.
    if (b_IsDrag || b_IsLerpTo) {
        selectTaget.reset();
        for (std::size_t i = 0; i < m_TargetPosition.size(); ++i) {
            const std::optional<float> d = DistanceTo(i);
            if (d && *d <= m_DistanceClose) {
                selectTaget = i;
                break;
            }
        }
        if (selectTaget) {
            // Clearing the drag makes OnDrag ignore the finger until a new drag begins, and
            // IsFinish needs it false to succeed.
            b_IsDrag = false;
            b_IsLerpTo = true;
            GlideTo(m_TargetPosition[*selectTaget].target->position());
            if (IsFinish()) {
                TUtility::Vibrate(2);
                End(m_TargetPosition[*selectTaget].key);
                return;
            }
        }
    }
    if (!b_IsDrag) {
        if (selectTaget) {
            const std::optional<float> d = DistanceTo(*selectTaget);
            // A captured object stays with its target; without this return it would also be pulled
            // towards defaultPos in the same frame.
            if (d && *d <= m_DistanceClose) return;
        }
        GlideTo(defaultPos);
    }
}

void GModeDragMove::OnBeginDrag(engine::PointerEventData& e) {
    b_IsDrag = grab.Begin(e, transform().position(), "GModeDragMove '" + gameObject().name() + "'");
}

void GModeDragMove::OnDrag(engine::PointerEventData& e) {
    if (!b_IsDrag) return;
    if (auto p = grab.Follow(e)) UpdatePosition(*p);
}

void GModeDragMove::OnEndDrag(engine::PointerEventData& /*e*/) {
    b_IsDrag = false;
}

void GModeDragMove::UpdatePosition(engine::Vector3 p) {
    // Glides obey the lock too, so a target can be settled on only if its locked coordinate is
    // within 0.1 of the start's.
    if (LockX) p.x = defaultPos.x;
    if (LockY) p.y = defaultPos.y;
    transform().SetPosition(p);
}

void GModeDragMove::GlideTo(engine::Vector3 p) {
    // With the default speed at 60 frames per second a step covers about a sixth of the remaining
    // way, so a capture at distance 2 gets below 0.1 after 17 steps.
    const float t = std::clamp(engine::Time::deltaTime() * LerpSpeed, 0.0f, 1.0f);
    UpdatePosition(engine::Vector3::Lerp(transform().position(), p, t));
}

}  // namespace rv
