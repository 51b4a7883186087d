/*
 * Fits a logical screen into a window once, at construction, and converts points both ways with
 * that scale and offset. Sizes are raised to at least 1, so the scale is never zero.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>

namespace engine {

Letterbox::Letterbox(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight)
    : windowWidth_(std::max(windowWidth, 1)),
      windowHeight_(std::max(windowHeight, 1)),
      logicalWidth_(std::max(logicalWidth, 1)),
      logicalHeight_(std::max(logicalHeight, 1)) {
    const float ww = static_cast<float>(windowWidth_), wh = static_cast<float>(windowHeight_);
    const float lw = static_cast<float>(logicalWidth_), lh = static_cast<float>(logicalHeight_);
    // A 400x200 screen in a 1000x800 window gets min(2.5, 4) = 2.5, leaving bars 150 high.
    scale_ = std::min(ww / lw, wh / lh);
    const float w = lw * scale_, h = lh * scale_;
    area_ = {(ww - w) * 0.5f, (wh - h) * 0.5f, w, h};
}

// Points in the bars are not clamped and land outside the logical screen.
Vector2 Letterbox::ToLogical(Vector2 window) const {
    return {(window.x - area_.x) / scale_,
            static_cast<float>(logicalHeight_) - (window.y - area_.y) / scale_};
}

Vector2 Letterbox::ToWindow(Vector2 logical) const {
    return {area_.x + logical.x * scale_,
            area_.y + (static_cast<float>(logicalHeight_) - logical.y) * scale_};
}

}  // namespace engine
