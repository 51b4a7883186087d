/*
 * Derives a visual state from interactability and two pointer flags, and fades the target graphic
 * to that state's colour. Pointer events change `down_` or `inside_` and apply the result straight
 * away, while Update() compares the current state with `applied_` to pick up the other changes.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

RV_REGISTER_TYPE(Selectable)

void Selectable::Describe(TypeBuilder<Selectable>& b) {
    b.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors)
        .Field("targetGraphic", &Selectable::targetGraphic);
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::At(transform()).interactable;
}

Selectable::State Selectable::currentState() const {
    // Disabled comes first and hides the pointer flags. A press dragged off the widget shows
    // Normal, and turns back to Pressed if the pointer returns before release.
    if (!IsInteractable()) return State::Disabled;
    if (down_ && inside_) return State::Pressed;
    if (inside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    ApplyState(true);
}

void Selectable::OnDisable() {
    // Cleared so that enabling the widget again does not start from an old press or hover.
    down_ = false;
    inside_ = false;
    hasApplied_ = false;
    if (transition == Transition::ColorTint) {
        if (Graphic* g = targetGraphic.get()) g->CrossFadeColor(Color::White(), 0.0f);
    }
}

void Selectable::Update() {
    // A change of `interactable` (here or in a group above) shows without any pointer event.
    if (!hasApplied_ || currentState() != applied_) ApplyState(false);
}

void Selectable::ApplyState(bool instant) {
    const State s = currentState();
    // Recorded before the early returns below; otherwise Update() would call this every frame for
    // a widget without a tint or graphic.
    applied_ = s;
    hasApplied_ = true;
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (s) {
        case State::Normal:
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true);
}

void Selectable::OnPointerDown(PointerEventData& e) {
    // Selection needs an interactable widget, but the press is recorded either way: one that
    // becomes interactable while still held under the pointer shows Pressed at the next Update().
    if (IsInteractable()) gameObject().world().engine().events().SetSelectedGameObject(&gameObject(), e);
    down_ = true;
    ApplyState(false);
}

void Selectable::OnSelect(BaseEventData&) {}

void Selectable::OnDeselect(BaseEventData&) {}

void Selectable::OnPointerUp(PointerEventData&) {
    down_ = false;
    ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    inside_ = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    inside_ = false;
    ApplyState(false);
}

}  // namespace engine
