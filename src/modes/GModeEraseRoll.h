#pragma once

#include <string>
#include <vector>

#include "engine/input/EventHandlers.h"
#include "modes/GModeEraseBase.h"
#include "modes/PointerGrab.h"

namespace rv {

// A hidden picture that balls rolling inside a turning container bring out where they pass. The mode
// sits on the container's object, which carries the picture (fully transparent from the start), the
// container's walls (colliders, best on a kinematic Rigidbody2D so that the walls push the balls) and,
// below it, the balls (GModeEraseBall). While it runs the player turns the container about its centre
// with one finger, as a dial (no sound, vibration or target): with a Rigidbody2D through MoveRotation,
// else by its transform. Each ball applies the brush where it lies, giving the covered pixels their
// source alpha; the mode ends with the empty key at the application that brings the shown share to
// m_FinishRate: the whole picture shows at once, a vibration of strength 2 is asked for.
// Serialized: the erase fields.
class GModeEraseRoll : public GModeEraseBase,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
    RV_COMPONENT(GModeEraseRoll, GModeEraseBase)
public:
    GModeEraseRoll() { DefaultShow = false; }

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void End(const std::string& key) override;

    // Adds a container without balls.
    std::vector<std::string> SetupProblems() const override;

protected:
    void EraserEnded() override;

private:
    // Turns the container to `degrees` about z.
    void TurnTo(float degrees);

    // The finger's angle about the centre less the container's at the grab (startAngle).
    PointerGrab grab;
    bool b_IsDrag = false;
};

}  // namespace rv
