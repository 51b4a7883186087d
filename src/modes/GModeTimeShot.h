#pragma once

#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"
#include "modes/GModeBase.h"

namespace engine {
class Animation;
class BoxCollider2D;
class Rigidbody2D;
class Transform;
}  // namespace engine

namespace rv {

// An arrow swings to and fro between +`maxAngle` and -`maxAngle` (one cycle every `duration` seconds);
// releasing the pointer launches `shotObj` along the arrow's up direction at `shotSpeed` with a spin of
// `torqueForce` and ends the mode with "". What the body hits is judged by other modes. A 50 x 50 trigger
// box on the mode's object catches the press wherever it lands. It does not switch itself off when
// created: level content keeps it out of reach until its node begins it.
// Serialized: "shotObj", "shotArrow", "shotSpeed", "torqueForce", "maxAngle", "duration" (and "showTips").
class GModeTimeShot : public GModeBase, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    RV_COMPONENT(GModeTimeShot, GModeBase)
public:
    engine::Ref<engine::Rigidbody2D> shotObj;
    engine::Ref<engine::Transform> shotArrow;
    float shotSpeed = 10.0f;
    float torqueForce = 10.0f;
    int maxAngle = 45;
    float duration = 1.0f;

    static constexpr float kTriggerSize = 50.0f;

    // Adds the trigger box, starts the swing and holds the body still.
    void Awake() override;
    // Taken so that the release that follows comes to this mode.
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    // Stops the swing and launches the body, then ends the mode.
    void Shot();

private:
    engine::Ref<engine::Animation> m_SwingAnimation;
    engine::Ref<engine::BoxCollider2D> m_TriggerBox;
};

}  // namespace rv
