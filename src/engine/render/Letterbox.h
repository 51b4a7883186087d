#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// The logical screen shown as large as fits in a window, centred, with bars on the other axis.
// Window coordinates have their origin at the top-left and y down; logical pixels the bottom-left
// and y up.
class Letterbox {
public:
    Letterbox(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight);

    // Where the logical screen shows, in window coordinates.
    Rect area() const { return area_; }
    float scale() const { return scale_; }
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }

    Vector2 ToLogical(Vector2 window) const;
    Vector2 ToWindow(Vector2 logical) const;

private:
    int windowWidth_, windowHeight_, logicalWidth_, logicalHeight_;
    float scale_ = 1.0f;
    Rect area_;
};

}  // namespace engine
