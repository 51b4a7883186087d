#pragma once

#include <string_view>

#include "engine/math/Color.h"

namespace engine {

// A component whose properties animation clips can drive by name ("color.a", "fillAmount", ...).
// Transform and active state are animated by the animation system itself.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    // False when the component has no such property.
    virtual bool SetAnimatedFloat(std::string_view property, float value) = 0;
    virtual bool GetAnimatedFloat(std::string_view property, float& value) const = 0;
};

// The channel of `color` (a Color or const Color) that `property` names as `prefix` + "r", "g", "b" or
// "a"; null for any other property.
template <class C>
auto* AnimatedColorChannel(C& color, std::string_view property, std::string_view prefix) {
    using Channel = decltype(&color.r);
    if (!property.starts_with(prefix) || property.size() != prefix.size() + 1) return Channel{nullptr};
    switch (property.back()) {
        case 'r': return &color.r;
        case 'g': return &color.g;
        case 'b': return &color.b;
        case 'a': return &color.a;
        default: return Channel{nullptr};
    }
}

}  // namespace engine
