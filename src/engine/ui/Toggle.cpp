/*
 * Clicks, the two setters and the group all change the state through Set, which updates the
 * graphic, has the group turn its other toggles off and then raises the signal. The group takes
 * part only while registered_ is true, between OnEnable and OnDisable, so a disabled toggle
 * changes without it.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

RV_REGISTER_TYPE(Toggle)

void Toggle::Describe(TypeBuilder<Toggle>& b) {
    b.Field("isOn", &Toggle::isOn_).Field("graphic", &Toggle::graphic).Field("group", &Toggle::group_);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->Register(*this);
        registered_ = true;
        // A toggle that joins its group on turns the others off.
        if (isOn_) g->NotifyToggleOn(*this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get(); g && registered_) g->Unregister(*this);
    registered_ = false;
    Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get(); old && registered_) old->Unregister(*this);
    registered_ = false;
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->Register(*this);
        registered_ = true;
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true, false);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false, false);
}

void Toggle::Set(bool on, bool notify, bool fromGroup) {
    if (isOn_ == on) return;
    // Null while unregistered, so a disabled toggle can go off even where the group keeps one on.
    ToggleGroup* g = registered_ ? group_.get() : nullptr;
    // In a group that keeps one on, the one that is on stays on unless the group says otherwise.
    if (!on && g && !fromGroup && !g->allowSwitchOff) return;
    // Handlers run through NotifyToggleOn may destroy this toggle, so self is tested before the
    // signal is touched.
    Ref<Toggle> self(this);
    isOn_ = on;
    ShowGraphic();
    // The others raise their signals here, before this toggle raises its own and even when this
    // change is silent.
    if (on && g) g->NotifyToggleOn(*this);
    if (notify && self) onValueChanged.Raise(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (!IsInteractable()) return;
    e.Use();
    SetIsOn(!isOn_);
}

}  // namespace engine
