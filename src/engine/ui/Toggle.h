#pragma once

#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off switch: a click while interactable flips it; `graphic` (a check mark) is shown only while
// it is on; in a group, turning it on turns the group's other toggles off. `onValueChanged` is raised
// with the new value on every change.
// Serialized: "isOn", "graphic", "group" and the Selectable fields.
class Toggle : public Selectable, public IPointerClickHandler {
    RV_COMPONENT(Toggle, Selectable)
public:
    Ref<Graphic> graphic;
    Signal<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& e) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify, bool fromGroup);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    bool registered_ = false;
};

}  // namespace engine
