#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/IAnimatable.h"

namespace engine {

class Transform;

// Settings for a UI object and everything below it: `alpha` multiplies the drawn colours,
// `interactable` off makes the selectables below it not interactable, and `blocksRaycasts` off lets
// pointer events through to what lies under them. A group with `ignoreParentGroups` starts afresh.
// Serialized: "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups". Animatable: "alpha"
// (also "m_Alpha").
class CanvasGroup : public Component, public IAnimatable {
    RV_COMPONENT(CanvasGroup, Component)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the enabled groups on an object and its ancestors.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The state below `t`'s groups given the state above them.
    static State Combine(const Transform& t, State above);
    // The state at `t` from every group on it and above it.
    static State At(const Transform& t);

    bool SetAnimatedFloat(std::string_view property, float value) override;
    bool GetAnimatedFloat(std::string_view property, float& value) const override;
};

}  // namespace engine
