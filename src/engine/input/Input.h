#pragma once

#include <string>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// Pointer, touch and key input of the running engine.
class Input {
public:
    /// The key is held this frame (from the frame its down is seen to the frame before its up).
    static bool GetKey(KeyCode key);
    /// The key went down this frame (seen in one frame only).
    static bool GetKeyDown(KeyCode key);
    /// The key went up this frame (seen in one frame only).
    static bool GetKeyUp(KeyCode key);
    /// Some key is held.
    static bool anyKey();
    /// Some key went down this frame.
    static bool anyKeyDown();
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
