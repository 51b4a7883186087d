#pragma once

#include "engine/core/Component.h"

namespace rv {

// Marks a digging level's scene; the digging itself is the sand terrain, which needs no mode.
class GModeDig : public engine::Component {
    RV_COMPONENT(GModeDig, engine::Component)
};

}  // namespace rv
