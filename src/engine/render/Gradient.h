#pragma once

#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"

namespace engine {

// Colour along 0..1 from colour keys and alpha keys, each blended linearly between its neighbours
// and held beyond the first and last key. Serialized:
//   {"colorKeys": [{"color": [r, g, b], "time": 0}, ...], "alphaKeys": [{"alpha": 1, "time": 0}, ...]}
class Gradient {
    RV_STRUCT(Gradient)
public:
    struct ColorKey {
        RV_STRUCT(ColorKey)
    public:
        Color color = Color::White();
        float time = 0.0f;
    };
    struct AlphaKey {
        RV_STRUCT(AlphaKey)
    public:
        float alpha = 1.0f;
        float time = 0.0f;
    };

    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;

    bool empty() const { return colorKeys.empty() && alphaKeys.empty(); }
    Color Evaluate(float t) const;
};

}  // namespace engine
