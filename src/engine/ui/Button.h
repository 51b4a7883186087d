#pragma once

#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A selectable that raises `onClick` when clicked while interactable (a press and release on it), then
// makes the calls wired in the scene.
// Serialized: "onClick" (a list of {"target", "method", "argument"}) and the Selectable fields.
class Button : public Selectable, public IPointerClickHandler {
    RV_COMPONENT(Button, Selectable)
public:
    Signal<> onClick;
    std::vector<PersistentCall> onClickCalls;

    // Clicks the button from code (when interactable).
    void Press();
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
