#pragma once

#include "engine/core/Component.h"

namespace rv {

// Makes its own object active when it starts.
class AndroidCNActive : public engine::Component {
    RV_COMPONENT(AndroidCNActive, engine::Component)
public:
    void Start() override;
};

}  // namespace rv
