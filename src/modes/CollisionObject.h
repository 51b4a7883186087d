#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace engine {
class Object;
}  // namespace engine

namespace rv {

// One watched object of a collision mode and the result key its touch gives (empty: ignored).
// Serialized: "target", "key".
struct CollisionObject {
    RV_STRUCT(CollisionObject)
public:
    engine::Ref<engine::Object> target;
    std::string key;
};

}  // namespace rv
