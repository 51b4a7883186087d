#pragma once

#include "engine/core/Component.h"

namespace engine {

// Shows the objects below this one only where this object's graphic is drawn (its pixels with alpha),
// through the draw target's stencil; pointer raycasts below it hit only inside its rectangle. Without
// a graphic the rectangle is the shape. `showMaskGraphic` off draws the shape into the mask only.
// Serialized: "showMaskGraphic".
class Mask : public Component {
    RV_COMPONENT(Mask, Component)
public:
    bool showMaskGraphic = true;
};

}  // namespace engine
