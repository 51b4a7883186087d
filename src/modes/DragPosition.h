#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace engine {
class Transform;
}  // namespace engine

namespace rv {

// One drop target of a drag-move mode: where the object may settle and the result key it gives.
// Serialized: "target", "key".
struct DragPosition {
    RV_STRUCT(DragPosition)
public:
    engine::Ref<engine::Transform> target;
    std::string key;
};

}  // namespace rv
