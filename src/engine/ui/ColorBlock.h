#pragma once

#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"

namespace engine {

// The tints of a selectable's target graphic in each state, times `colorMultiplier`, faded over
// `fadeDuration` seconds (unscaled time).
struct ColorBlock {
    RV_STRUCT(ColorBlock)
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

}  // namespace engine
