/*
 * Turns the property names used by clips into enum values by an exact, case-sensitive search of a
 * small table.
 */
#include "engine/anim/AnimatedProperty.h"

namespace engine {

namespace {
struct NamedProperty {
    std::string_view name;
    AnimatedProperty property;
};
// AnimatedProperty::Component has no row: a name missing here needs a component type to be usable.
constexpr NamedProperty kProperties[] = {
    {"localPosition.x", AnimatedProperty::PositionX}, {"localPosition.y", AnimatedProperty::PositionY},
    {"localPosition.z", AnimatedProperty::PositionZ}, {"localEulerAngles.x", AnimatedProperty::EulerX},
    {"localEulerAngles.y", AnimatedProperty::EulerY}, {"localEulerAngles.z", AnimatedProperty::EulerZ},
    {"localScale.x", AnimatedProperty::ScaleX},       {"localScale.y", AnimatedProperty::ScaleY},
    {"localScale.z", AnimatedProperty::ScaleZ},       {"active", AnimatedProperty::Active},
};
}  // namespace

// On failure `out` keeps the caller's value, so the result must be checked before using it.
bool ParseAnimatedProperty(std::string_view name, AnimatedProperty& out) {
    for (const auto& p : kProperties) {
        if (p.name == name) {
            out = p.property;
            return true;
        }
    }
    return false;
}

}  // namespace engine
