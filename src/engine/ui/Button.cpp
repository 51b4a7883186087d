/*
 * Turns a click or a Press call into the onClick signal, then the scene-wired calls.
 */
#include "engine/ui/Button.h"

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/PointerEventData.h"

namespace engine {

RV_REGISTER_TYPE(Button)

void Button::Describe(TypeBuilder<Button>& b) {
    b.Field("onClick", &Button::onClickCalls);
}

void Button::Press() {
    if (!IsInteractable()) return;
    // A listener may destroy this button; the check below then skips the wired calls, which read
    // its members.
    Ref<Button> self(this);
    onClick.Raise();
    if (self) PersistentCall::InvokeAll(onClickCalls, "Button '" + gameObject().Path() + "'", "onClick");
}

void Button::OnPointerClick(PointerEventData& e) {
    if (!IsInteractable()) return;
    e.Use();
    Press();
}

}  // namespace engine
