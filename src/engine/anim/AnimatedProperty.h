#pragma once

#include <string_view>

namespace engine {

// The properties a clip drives without a component: transform channels and the active flag.
// Anything else goes to a component through IAnimatable.
enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    EulerX,
    EulerY,
    EulerZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Active,
    Component,
};

// "localPosition.x", "localEulerAngles.z", "localScale.y", "active", ...; false for other names.
bool ParseAnimatedProperty(std::string_view name, AnimatedProperty& out);

}  // namespace engine
