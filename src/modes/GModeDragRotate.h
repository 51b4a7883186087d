#pragma once

#include "modes/GModeDragBase.h"

namespace rv {

// Turn the object about its centre with one finger to m_TargetAngle degrees about z. Passing within
// m_AngleClose of the target takes it from the finger and turns it there; within 0.1 degree the mode
// ends with the empty key. Switched off when created; the grab plays "Common:button2" and each turn
// asks for a vibration of strength 1.
// Serialized: "m_TargetAngle", "m_AngleClose", "m_LerpSpeed".
class GModeDragRotate : public GModeDragBase {
    RV_COMPONENT(GModeDragRotate, GModeDragBase)
public:
    float m_TargetAngle = -90.0f;
    float m_AngleClose = 2.0f;
    // Per-second rate of the turn to the target.
    float m_LerpSpeed = 10.0f;

    // No drag in progress and less than 0.1 degree from the target rotation.
    bool IsFinish() const override;

    void Update() override;
    void Begin(FinishCallback onFinish) override;

protected:
    bool StartsDisabled() const override { return true; }
    // Takes the angle of the finger about the object's centre (grab.startAngle).
    bool Hold(const engine::PointerEventData& e) override;
    // Turns the object with the finger about its centre; it stays in place.
    void Follow(const engine::PointerEventData& e) override;
    void OnHeld() override;

private:
    // Degrees (0 to 180) between the object's rotation and the target rotation.
    float AngleToTarget() const;

    bool b_IsLerpTo = false;
};

}  // namespace rv
