#pragma once

#include "engine/core/Component.h"

namespace rv {

// Keeps its object upright in the world whatever its parent or its body does: at the end of every
// frame (after every Update has turned what it turns) its up axis is set to the world's up.
class ForceUpDirect : public engine::Component {
    RV_COMPONENT(ForceUpDirect, engine::Component)
public:
    void LateUpdate() override;
};

}  // namespace rv
