#pragma once

#include <string>

#include "engine/input/Touch.h"

namespace engine {

// Pointer and touch input of the running engine.
class Input {
public:
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    // Text typed since the last frame; '\b' is a backspace, '\n' return.
    static std::string inputString();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool on);
};

}  // namespace engine
