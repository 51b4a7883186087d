#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/EventHandlers.h"
#include "engine/math/Vector3.h"
#include "modes/DragPosition.h"
#include "modes/GModeBase.h"
#include "modes/PointerGrab.h"

namespace rv {

// Drag the object onto one of several targets. Coming within m_DistanceClose of a target (the first in
// array order), even mid-drag, takes the object from the finger and glides it there; settling within
// 0.1 of it ends the mode with that target's key. A drop out of reach glides home.
// Serialized: "m_TargetPosition", "m_DistanceClose", "LerpSpeed", "LockX", "LockY", "StartDisable".
class GModeDragMove : public GModeBase,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
    RV_COMPONENT(GModeDragMove, GModeBase)
public:
    std::vector<DragPosition> m_TargetPosition;
    float m_DistanceClose = 2.0f;
    // Per-second rate of the glides.
    float LerpSpeed = 10.0f;
    // A locked axis keeps the start position's coordinate.
    bool LockX = false;
    bool LockY = false;
    // Switches the mode off when it is created, so that nothing reacts before Begin.
    bool StartDisable = true;

    // Captured, no drag in progress, and within 0.1 of the capturing target.
    bool IsFinish() const override;

    void Awake() override;
    void Update() override;
    void Begin(FinishCallback onFinish) override;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    // Places the object at `p` with the locked axes kept at the start position.
    void UpdatePosition(engine::Vector3 p);
    // One step of the exponential approach to `p`.
    void GlideTo(engine::Vector3 p);
    // In-plane distance from the object to the target of that entry; none when it has no target.
    std::optional<float> DistanceTo(std::size_t index) const;

    engine::Vector3 defaultPos;
    PointerGrab grab;  // deltaDir and worldPos of the drag
    bool b_IsDrag = false;
    bool b_IsLerpTo = false;
    // Index into m_TargetPosition of the capturing entry.
    std::optional<std::size_t> selectTaget;
};

}  // namespace rv
