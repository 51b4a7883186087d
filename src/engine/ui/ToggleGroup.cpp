/*
 * Holds the registered toggles in the order they joined and switches them through Toggle::Set with
 * fromGroup true, which gets past the allowSwitchOff check. Toggle calls Register, Unregister and
 * NotifyToggleOn as it is enabled, disabled, regrouped or turned on. Start then corrects the
 * starting state, so that at most one toggle is on.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Toggle.h"

namespace engine {

RV_REGISTER_TYPE(ToggleGroup)

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& b) {
    b.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void ToggleGroup::Register(Toggle& t) {
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end()) toggles_.emplace_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_) {
        if (r && r->isOn()) out.push_back(r.get());
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    const std::vector<Ref<Toggle>> list = toggles_;
    for (const auto& r : list) {
        if (Toggle* t = r.get()) t->Set(false, true, true);
    }
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
    // Loops over a copy, because handlers raised by Set may enable or disable toggles and so
    // change toggles_.
    const std::vector<Ref<Toggle>> list = toggles_;
    for (const auto& r : list) {
        if (Toggle* t = r.get(); t && t != &on) t->Set(false, true, true);
    }
}

void ToggleGroup::Start() {
    EnsureValidState();
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    std::vector<Toggle*> on = ActiveToggles();
    if (on.empty()) {
        // The front is the earliest registered toggle still in the list.
        if (!allowSwitchOff && !toggles_.empty()) toggles_.front()->Set(true, true, true);
        return;
    }
    // Index 0 is kept: with B and C on, registered in that order, only C goes off.
    for (std::size_t i = 1; i < on.size(); ++i) on[i]->Set(false, true, true);
}

}  // namespace engine
