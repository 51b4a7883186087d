#pragma once

#include <string>

#include "engine/anim/AnimationCurve.h"

namespace engine {

// What one curve of a clip drives: a property of the object at `path` below the animated object
// ("" is the animated object itself), either of its transform and active state (`component` empty)
// or of its components of the registered type `component`.
struct AnimationCurveBinding {
    std::string path;
    std::string component;
    std::string property;
    AnimationCurve curve;
};

}  // namespace engine
