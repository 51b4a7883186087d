#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/input/EventHandlers.h"

namespace input_tests {

// Logs the pointer events it is sent (down, up, click, enter, exit) to the trace's hook log.
class PointerLog : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler {
    RV_COMPONENT(PointerLog, engine::Component)
public:
    std::string label;  // the object's name when empty

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

private:
    void Record(const char* event) const;
};

}  // namespace input_tests
