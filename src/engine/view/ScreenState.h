#pragma once

#include "engine/math/Rect.h"

namespace engine {

// The logical screen the game draws to: pixels with the origin at the bottom-left, y up.
class ScreenState {
public:
    int width = 720;
    int height = 1280;
    float dpi = 326.0f;
    Rect safeArea{0, 0, 720, 1280};
    void SetSize(int w, int h) {
        width = w;
        height = h;
        safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
};

}  // namespace engine
