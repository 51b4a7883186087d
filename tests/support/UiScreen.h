#pragma once

#include "engine/math/Rect.h"

namespace engine {
class Object;
}  // namespace engine

namespace testing_support {

// The screen rectangle (pixels, origin bottom-left) of a UI object after its canvas's layout pass; an
// empty rectangle for an object without a RectTransform or a canvas.
engine::Rect ScreenRect(const engine::Object& obj);

}  // namespace testing_support
