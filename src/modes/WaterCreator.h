#pragma once

#include <limits>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class Prefab;
}

namespace rv {

// A water tap: pours copies of `Obj_Water` (a drop with its own sprite, collider and rigid body), at
// most one a frame and no sooner than `creatInterval` seconds after the last, each placed at random in
// the `creatRange` rectangle centred on the tap, made a child of the tap and destroyed `lifeTime`
// seconds later. The audio source on the same object (the pouring sound) plays from the start.
// Serialized: "Obj_Water", "lifeTime", "creatInterval", "creatRange".
class WaterCreator : public engine::Component {
    RV_COMPONENT(WaterCreator, engine::Component)
public:
    std::shared_ptr<engine::Prefab> Obj_Water;
    float lifeTime = 3.0f;
    float creatInterval = 0.01f;
    engine::Vector2 creatRange{0.01f, 0.01f};

    void Start() override;
    void Update() override;
    // Stops the sound and the tap; drops already made live out their lifeTime.
    void TapClose();

private:
    float lastSpawnTime = std::numeric_limits<float>::lowest();
};

}  // namespace rv
