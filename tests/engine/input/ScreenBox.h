#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace input_tests {

// A box of `size` world units around its object, hit on the screen through the main camera; of
// overlapping boxes the one with the highest `sort` is on top.
class ScreenBox : public engine::Component {
    RV_COMPONENT(ScreenBox, engine::Component)
public:
    engine::Vector2 size{1, 1};
    int sort = 0;

    // Where the box shows on the screen; nothing without a main camera.
    std::optional<engine::Rect> ScreenRect() const;
};

}  // namespace input_tests
