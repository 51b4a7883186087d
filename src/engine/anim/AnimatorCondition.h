#pragma once

#include <string>

namespace engine {

// If / IfNot test a bool or trigger; Greater / Less a float or int against the threshold; Equals /
// NotEqual an int. Stored as "if", "ifNot", "greater", "less", "equals", "notEqual".
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

}  // namespace engine
