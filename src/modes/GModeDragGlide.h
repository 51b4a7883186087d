#pragma once

#include "engine/math/Vector3.h"
#include "modes/GModeDragBase.h"

namespace rv {

// Base of the drag modes whose object, when no gesture holds it, glides back toward its start (drag
// move, drag away): the glide's rate, the axis locks and the start-disabled switch they share. The
// grab plays "Common:button2" and asks for a vibration of strength 1.
// Serialized: "LerpSpeed", "LockX", "LockY", "StartDisable".
class GModeDragGlide : public GModeDragBase {
    RV_COMPONENT(GModeDragGlide, GModeDragBase)
public:
    // Per-second rate of the glides.
    float LerpSpeed = 10.0f;
    // A locked axis keeps the start position's coordinate.
    bool LockX = false;
    bool LockY = false;
    // Switches the mode off when it is created, so that nothing reacts before Begin.
    bool StartDisable = true;

protected:
    bool StartsDisabled() const override { return StartDisable; }
    void OnHeld() override;
    engine::Vector3 Locked(engine::Vector3 p) const override;
    // One step of the exponential approach to `p`, by frame time x LerpSpeed, after the locks.
    void GlideTo(engine::Vector3 p);
};

}  // namespace rv
