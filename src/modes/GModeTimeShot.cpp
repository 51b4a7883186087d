/*
 * Aims with a swinging arrow and launches a body when the pointer is lifted. Awake builds the
 * trigger box and the arrow's looping animation in code and makes the body kinematic; Shot stops
 * the swing, reads the arrow's direction and hands the body over to physics. The mode ends right
 * at the launch, without waiting for the body to land or hit something.
 */
#include "modes/GModeTimeShot.h"

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace rv {

RV_REGISTER_TYPE(GModeTimeShot)

void GModeTimeShot::Describe(engine::TypeBuilder<GModeTimeShot>& b) {
    b.Field("shotObj", &GModeTimeShot::shotObj)
        .Field("shotArrow", &GModeTimeShot::shotArrow)
        .Field("shotSpeed", &GModeTimeShot::shotSpeed)
        .Field("torqueForce", &GModeTimeShot::torqueForce)
        .Field("maxAngle", &GModeTimeShot::maxAngle)
        .Field("duration", &GModeTimeShot::duration);
}

void GModeTimeShot::Awake() {
    GModeBase::Awake();
    auto* box = gameObject().AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize({kTriggerSize, kTriggerSize});
    m_TriggerBox = box;

    if (engine::Transform* arrow = shotArrow.get()) {
        const auto angle = static_cast<float>(maxAngle);
        // With maxAngle 45 and duration 1, the arrow is at 45 degrees at 0 s, -45 at 0.5 s and 45
        // again at 1 s. Equal first and last keys let the loop repeat without a jump, and the zero
        // tangents slow the arrow at each extreme.
        engine::AnimationCurve curve({engine::Keyframe(0.0f, angle, 0.0f, 0.0f),
                                      engine::Keyframe(duration * 0.5f, -angle, 0.0f, 0.0f),
                                      engine::Keyframe(duration, angle, 0.0f, 0.0f)});
        curve.preWrapMode = engine::WrapMode::Loop;
        curve.postWrapMode = engine::WrapMode::Loop;
        engine::Object& arrowObject = arrow->gameObject();
        auto clip = std::make_shared<engine::AnimationClip>(arrowObject.name());
        clip->SetCurve("", "", "localEulerAngles.z", std::move(curve));
        clip->SetWrapMode(engine::WrapMode::Loop);
        auto* anim = arrowObject.AddComponent<engine::Animation>();
        anim->playAutomatically = false;
        anim->AddClip(clip);
        anim->Play(clip->name());
        m_SwingAnimation = anim;
    } else {
        engine::Debug::LogError("GModeTimeShot on '" + gameObject().Path() + "' has no shotArrow");
    }
    // A kinematic body is not pulled by gravity, so it waits in place until the shot.
    if (engine::Rigidbody2D* body = shotObj.get()) body->SetBodyType(engine::RigidbodyType2D::Kinematic);
}

void GModeTimeShot::OnPointerDown(engine::PointerEventData&) {}

void GModeTimeShot::OnPointerUp(engine::PointerEventData&) {
    Shot();
}

void GModeTimeShot::Shot() {
    if (engine::Animation* anim = m_SwingAnimation.get()) anim->Stop();
    engine::Rigidbody2D* body = shotObj.get();
    const engine::Transform* arrow = shotArrow.get();
    if (body && arrow) {
        const engine::Vector3 up = arrow->up();
        // Has to come before the torque, because a kinematic body does not respond to forces.
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
        // The up direction has length 1, so shotSpeed alone sets the pace: an upright arrow gives
        // (0, 1), and at speed 10 the body leaves with (0, 10).
        body->SetVelocity(engine::Vector2{up.x, up.y} * shotSpeed);
        body->AddTorque(torqueForce);
    } else {
        engine::Debug::LogError("GModeTimeShot on '" + gameObject().Path() +
                                "' lacks its shotObj or shotArrow");
    }
    // Also reached after the error above, so a missing reference does not leave the mode running.
    End("");
}

}  // namespace rv
