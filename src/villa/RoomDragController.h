#pragma once

#include "engine/core/Component.h"
#include "engine/input/EventHandlers.h"

namespace rv {

// Pans the villa camera along x by dragging on the scene's input surface, kept between the first and
// the last camera point. Switches itself off while the villa is not open to the player yet.
// Serialized: "dragSpeed".
class RoomDragController : public engine::Component,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
    RV_COMPONENT(RoomDragController, engine::Component)
public:
    float dragSpeed = 1.0f;

    void OnEnable() override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
};

}  // namespace rv
