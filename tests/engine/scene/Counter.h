#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider2D.h"

namespace scene_tests {

// Counts calls of its method "Count" (a number kept outside its fields) and holds references of each
// kind a clone must remap or keep.
class Counter : public engine::Component {
    RV_COMPONENT(Counter, engine::Component)
public:
    engine::Ref<engine::Transform> handle;
    engine::Ref<engine::Object> shelf;
    engine::Ref<engine::BoxCollider2D> box;
    std::string note;
    int presses = 0;  // not a field

    void Count() { ++presses; }
};

}  // namespace scene_tests
