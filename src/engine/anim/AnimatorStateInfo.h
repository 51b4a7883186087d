#pragma once

#include <string>
#include <string_view>

namespace engine {

// Where an animator is within a state. normalizedTime counts passes: 0.5 halfway through the first,
// 2.25 a quarter into the third (a state that does not loop holds its last pose past 1).
struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of one pass at speed 1
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

}  // namespace engine
