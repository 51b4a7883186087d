#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace rv {

// Turns its object at a constant speed: every frame by `speed` (degrees per second about the object's
// own x, y and z axes) times the frame time.
// Serialized: "speed".
class AutoRotate : public engine::Component {
    RV_COMPONENT(AutoRotate, engine::Component)
public:
    engine::Vector3 speed;

    void Update() override;
};

}  // namespace rv
