#pragma once

#include <string_view>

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

}  // namespace engine
