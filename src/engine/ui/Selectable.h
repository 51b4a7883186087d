#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/ColorBlock.h"

namespace engine {

class Graphic;

// Base of the interactive widgets: whether it can be used (its own `interactable` and that of the
// canvas groups above it), and a colour-tint transition of `targetGraphic` (the object's graphic by
// default) for the normal, highlighted (pointer over it), pressed (pointer down and over it) and
// disabled states. A press on it while interactable makes it the event system's selected object.
// Serialized: "interactable", "transition" (0 none, 1 colour tint), "colors" {normalColor,
// highlightedColor, pressedColor, disabledColor, colorMultiplier, fadeDuration}, "targetGraphic".
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    RV_COMPONENT(Selectable, Component)
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    // Interactable, enabled and not inside a group that is not interactable.
    bool IsInteractable() const;
    State currentState() const;
    bool pointerInside() const { return inside_; }
    bool pointerDown() const { return down_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    /// It became / stopped being the selected object; nothing by default.
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

protected:
    // Tints the target graphic for the current state; at once, or over the fade duration.
    void ApplyState(bool instant);

private:
    bool down_ = false;
    bool inside_ = false;
    bool hasApplied_ = false;
    State applied_ = State::Normal;
};

}  // namespace engine
