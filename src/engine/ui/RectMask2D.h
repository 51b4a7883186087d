#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips the objects below this one to the screen-aligned box of this object's rectangle (a clip
// rectangle, no stencil); pointer raycasts below it hit only inside that box.
class RectMask2D : public Component {
    RV_COMPONENT(RectMask2D, Component)
};

}  // namespace engine
