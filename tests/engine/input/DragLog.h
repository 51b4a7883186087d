#pragma once

#include "engine/core/Component.h"
#include "engine/input/EventHandlers.h"
#include "engine/math/Vector2.h"

namespace input_tests {

// Logs the drag events it is sent; remembers where the pointer was at the last of them.
class DragLog : public engine::Component,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler {
    RV_COMPONENT(DragLog, engine::Component)
public:
    engine::Vector2 lastPosition;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
};

}  // namespace input_tests
