#pragma once

#include "engine/math/Rect.h"

namespace engine {

// Facts of the running engine's logical screen.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static Rect safeArea();
};

}  // namespace engine
