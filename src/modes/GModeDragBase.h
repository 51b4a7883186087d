#pragma once

#include <string>
#include <vector>

#include "engine/input/EventHandlers.h"
#include "engine/math/Vector3.h"
#include "modes/GModeBase.h"
#include "modes/PointerGrab.h"

namespace engine {
class LoadContext;
}

namespace rv {

// Base of the modes in which one finger drags the mode's own object. It owns the gesture: begin-drag
// takes hold of the object through `grab`, each drag event moves the held object, end-drag lets go; the
// modes add their tests through the hooks below. By default the object follows the pointer with the
// grab offset, kept in reach (KeepInReach) so that a finger can always take it again.
//
// When created it records the start position (`defaultPos`: where gliding modes send the object home
// and what locked axes keep), logs each problem of SetupProblems, and switches the mode off when
// StartsDisabled says so. The asset validator reports the same problems without waking the mode. No
// serialized fields of its own.
class GModeDragBase : public GModeBase,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
    RV_COMPONENT(GModeDragBase, GModeBase)
public:
    // Screen pixels between a dragged object's pivot and each edge of the main camera's view, at least.
    static constexpr float kReachMargin = 48.0f;

    bool IsFinish() const override = 0;

    void Awake() override;

    void OnBeginDrag(engine::PointerEventData& e) final;
    void OnDrag(engine::PointerEventData& e) final;
    void OnEndDrag(engine::PointerEventData& e) final;

    // What the authored setup lacks for the mode to work, one sentence each. The base's: the object
    // has no collider on it or below it, so that pointer events never reach it.
    virtual std::vector<std::string> SetupProblems() const;
    /// Reports each setup problem as an error of a loaded mode (the validator's check).
    void CheckSetup(engine::LoadContext& ctx) const;

    // Where the object goes when a drag would take it to `p`: never farther out of reach than it is
    // now. Its pivot stays inside the main camera's view, at least kReachMargin pixels from each edge
    // (in the x-y plane at the depth of `p`), and out from under any UI element that takes presses,
    // sliding along that element's edge where one axis is free; a pivot already outside either stays
    // free to come back. `p` unchanged when in reach, or without a main camera.
    engine::Vector3 KeepInReach(engine::Vector3 p) const;

protected:
    // Whether the mode's state allows a gesture to take or move the object now.
    virtual bool TakesDrags() const { return true; }
    // Whether the mode switches itself off when created, so that nothing reacts before Begin.
    virtual bool StartsDisabled() const = 0;
    // Takes hold of the object for a begin-drag; false (logged) when it cannot. By default the grab
    // keeps the object's offset from the pointer.
    virtual bool Hold(const engine::PointerEventData& e);
    // Moves the held object for a drag event; by default to where the pointer takes it, with the
    // locks, kept in reach.
    virtual void Follow(const engine::PointerEventData& e);
    // The mode's own feedback once the object is held.
    virtual void OnHeld() {}
    // After end-drag has let go.
    virtual void OnLetGo() {}
    // `p` with the mode's locked axes kept at the start position; the base locks none.
    virtual engine::Vector3 Locked(engine::Vector3 p) const { return p; }

    // The grab's sound.
    static void PlayGrabSound();
    // The mode and its object, "GModeDragMove 'Piece'", for log lines.
    std::string Who() const;

    // Position when created.
    engine::Vector3 defaultPos;
    // deltaDir and worldPos of the drag, or the angle taken at its start.
    PointerGrab grab;
    // A gesture holds the object.
    bool b_IsDrag = false;
    // Where the current gesture's last drag event would have taken the object before it was kept in
    // reach (with the locks): a mode that judges how far the finger took it reads this.
    engine::Vector3 wantedPos;
};

}  // namespace rv
