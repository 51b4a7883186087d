#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/IAnimatable.h"
#include "engine/math/Color.h"

namespace anim_test {

// A component with animatable properties "tint.r/g/b/a" and "fill"; counts the values it was given.
class AnimProbe : public engine::Component, public engine::IAnimatable {
    RV_COMPONENT(AnimProbe, engine::Component)
public:
    engine::Color tint;
    float fill = 0.0f;
    int sets = 0;

    bool SetAnimatedFloat(std::string_view property, float value) override;
    bool GetAnimatedFloat(std::string_view property, float& value) const override;
};

// Driven by curves that name AnimProbe.
class AnimProbeDerived : public AnimProbe {
    RV_COMPONENT(AnimProbeDerived, AnimProbe)
};

// Records the methods clip events call on its object, in order, as "Method:parameter".
class EventProbe : public engine::Component {
    RV_COMPONENT(EventProbe, engine::Component)
public:
    std::vector<std::string> calls;
    void OnHalfway(const std::string& parameter) { calls.push_back("OnHalfway:" + parameter); }
    void Ring(const std::string& parameter) { calls.push_back("Ring:" + parameter); }
};

}  // namespace anim_test
