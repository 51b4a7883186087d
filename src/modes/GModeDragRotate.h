#pragma once

#include <optional>

#include "engine/input/EventHandlers.h"
#include "engine/math/Vector2.h"
#include "modes/GModeBase.h"

namespace rv {

// Turn the object about its centre with one finger to m_TargetAngle degrees about z. Passing within
// m_AngleClose of the target takes it from the finger and turns it there; within 0.1 degree the mode
// ends with the empty key. Switched off when created.
// Serialized: "m_TargetAngle", "m_AngleClose", "m_LerpSpeed".
class GModeDragRotate : public GModeBase,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
    RV_COMPONENT(GModeDragRotate, GModeBase)
public:
    float m_TargetAngle = -90.0f;
    float m_AngleClose = 2.0f;
    // Per-second rate of the turn to the target.
    float m_LerpSpeed = 10.0f;

    // No drag in progress and less than 0.1 degree from the target rotation.
    bool IsFinish() const override;

    void Awake() override;
    void Update() override;
    void Begin(FinishCallback onFinish) override;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    // Degrees (0 to 180) between the object's rotation and the target rotation.
    float AngleToTarget() const;
    // Degrees of the line from the object's place on screen to the pointer; none without a main camera.
    std::optional<float> PointerAngle(engine::Vector2 screen) const;

    bool b_IsDrag = false;
    bool b_IsLerpTo = false;
    float startAngle = 0.0f;
};

}  // namespace rv
