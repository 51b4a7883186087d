#pragma once

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame, in logical screen pixels.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    Vector2 rawPosition;  // where it began
    TouchPhase phase = TouchPhase::Began;
    float deltaTime = 0.0f;
    int tapCount = 1;
};

// A raw pointer event from the platform or a script. Finger 0 is also the mouse's left button.
struct PointerInput {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Move;
    int finger = 0;
    Vector2 position;
};

}  // namespace engine
