/*
 * Turns an object about z, by the finger at first and by itself once it is near the target. Hold
 * hands the grab the object's present angle, Follow applies the angles the grab returns, and
 * Update watches what is left to the target, takes over and ends the mode.
 */
#include "modes/GModeDragRotate.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "core/TUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Quaternion.h"

namespace rv {

namespace {
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

engine::Quaternion AboutZ(float degrees) {
    return engine::Quaternion::Euler(0.0f, 0.0f, degrees);
}

// The smallest angle between two rotations, in degrees. Measured from the rotation between them with
// atan2 so that it stays exact near 0, where the finish test of 0.1 degree lies.
float AngleBetween(engine::Quaternion a, engine::Quaternion b) {
    // A quaternion and its negative are the same rotation, so the sign of w is dropped; otherwise
    // the result could exceed 180. For a quarter turn v and w are both about 0.707, atan2 gives 45
    // degrees and doubling gives 90.
    const engine::Quaternion d = engine::Quaternion::Inverse(a) * b;
    const float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(v, std::fabs(d.w)) * kRadToDeg;
}
}  // namespace

RV_REGISTER_TYPE(GModeDragRotate)

void GModeDragRotate::Describe(engine::TypeBuilder<GModeDragRotate>& b) {
    b.Field("m_TargetAngle", &GModeDragRotate::m_TargetAngle)
        .Field("m_AngleClose", &GModeDragRotate::m_AngleClose)
        .Field("m_LerpSpeed", &GModeDragRotate::m_LerpSpeed);
}

void GModeDragRotate::Begin(FinishCallback onFinish) {
    GModeDragBase::Begin(std::move(onFinish));
    b_IsLerpTo = false;
}

float GModeDragRotate::AngleToTarget() const {
    // Compared as rotations, so an object at 270 degrees already matches a target of -90.
    return AngleBetween(transform().rotation(), AboutZ(m_TargetAngle));
}

bool GModeDragRotate::IsFinish() const {
    return !b_IsDrag && AngleToTarget() < 0.1f;
}

void GModeDragRotate::Update() {
    // An object let go short of the target stays as it was left: with neither flag set, nothing is
    // turned or tested.
    if (!b_IsDrag && !b_IsLerpTo) return;
    if (AngleToTarget() <= m_AngleClose) {
        b_IsDrag = false;
        b_IsLerpTo = true;
        const float t = std::clamp(engine::Time::deltaTime() * m_LerpSpeed, 0.0f, 1.0f);
        transform().SetRotation(engine::Quaternion::Slerp(transform().rotation(), AboutZ(m_TargetAngle), t));
    }
    if (IsFinish()) {
        TUtility::Vibrate(2);
        End("");
    }
}

bool GModeDragRotate::Hold(const engine::PointerEventData& e) {
    // The object's own x axis gives its angle about z: right = (0, 1) yields 90.
    const engine::Vector3 right = transform().right();
    if (grab.BeginTurn(e, transform().position(), std::atan2(right.y, right.x) * kRadToDeg)) return true;
    engine::Debug::LogError(Who() + ": no main camera to turn with");
    return false;
}

void GModeDragRotate::Follow(const engine::PointerEventData& e) {
    const std::optional<float> angle = grab.Turn(e, transform().position());
    if (!angle) return;
    // Sets a pure z turn, so a tilt about x or y is not kept.
    transform().SetRotation(AboutZ(*angle));
    TUtility::Vibrate(1);
}

void GModeDragRotate::OnHeld() {
    PlayGrabSound();
}

}  // namespace rv
