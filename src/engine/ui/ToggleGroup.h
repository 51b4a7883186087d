#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on: turning one on turns the others off. Without
// `allowSwitchOff` one stays on: the one that is on cannot be turned off by clicking it, and at
// start the first toggle is turned on when none is.
// Serialized: "allowSwitchOff".
class ToggleGroup : public Component {
    RV_COMPONENT(ToggleGroup, Component)
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }
    // Turns every toggle off, whatever allowSwitchOff says.
    void SetAllTogglesOff();

    void Start() override;

private:
    friend class Toggle;
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    // A toggle of the group turned on: the others go off.
    void NotifyToggleOn(Toggle& t);
    void EnsureValidState();

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
