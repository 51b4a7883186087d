#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/ITriggerHandler2D.h"

namespace engine {
class Object;
}  // namespace engine

namespace rv {

// A trigger zone (a 2D trigger collider on the unit's object) that `triggerTarget` must enter. When it
// does, `showObjects` appear, the zone's object goes away and the controller above is told; any other
// object entering changes nothing. Serialized: "triggerTarget", "showObjects".
class GModeTriggerShowUnit : public engine::Component, public engine::ITriggerHandler2D {
    RV_COMPONENT(GModeTriggerShowUnit, engine::Component)
public:
    engine::Ref<engine::Object> triggerTarget;
    std::vector<engine::Ref<engine::Object>> showObjects;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace rv
