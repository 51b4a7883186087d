#pragma once

#include <optional>

#include "engine/input/EventHandlers.h"
#include "engine/math/Vector3.h"
#include "modes/GModeBase.h"
#include "modes/PointerGrab.h"

namespace rv {

// Pull the object away from where it lies: letting go at m_DistanceAway or more from the start ends
// the mode with the empty key; a release short of it glides the object home. Judged only on release.
// Serialized: "m_DistanceAway", "LerpSpeed", "LockX", "LockY", "StartDisable".
class GModeDragAway : public GModeBase,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
    RV_COMPONENT(GModeDragAway, GModeBase)
public:
    float m_DistanceAway = 2.0f;
    // Per-second rate of the glide home.
    float LerpSpeed = 10.0f;
    // A locked axis keeps the start position's coordinate.
    bool LockX = false;
    bool LockY = false;
    // Switches the mode off when it is created, so that nothing reacts before Begin.
    bool StartDisable = true;

    // No drag in progress and at least m_DistanceAway (in the plane) from the start.
    bool IsFinish() const override;

    void Awake() override;
    void Update() override;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    // Places the object at `p` with the locked axes kept at the start position.
    void UpdatePosition(engine::Vector3 p);

    std::optional<engine::Vector3> defaultPos;
    PointerGrab grab;  // deltaDir and worldPos of the drag
    bool b_IsDrag = false;
};

}  // namespace rv
