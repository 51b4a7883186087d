/*
 * Projects two opposite corners of a world-space box through the main camera to get its rectangle
 * on the screen.
 */
#include "ScreenBox.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/view/Camera.h"

namespace input_tests {

RV_REGISTER_TYPE(ScreenBox)

void ScreenBox::Describe(engine::TypeBuilder<ScreenBox>& b) {
    b.Field("size", &ScreenBox::size).Field("sort", &ScreenBox::sort);
}

std::optional<engine::Rect> ScreenBox::ScreenRect() const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    engine::Vector3 c = transform().position();
    engine::Vector3 a = cam->WorldToScreenPoint({c.x - size.x / 2, c.y - size.y / 2, c.z});
    engine::Vector3 b = cam->WorldToScreenPoint({c.x + size.x / 2, c.y + size.y / 2, c.z});
    // Projection may swap the corners, so min and fabs keep the size non-negative: x values 30 and
    // 10 give left 10, width 20.
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

}  // namespace input_tests
