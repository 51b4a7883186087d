#pragma once

#include "engine/math/Vector2.h"

namespace rv {

// One point of a simulated rope: where it is and where it was one physics step ago.
struct RopeSegment {
    engine::Vector2 posNow;
    engine::Vector2 posOld;
};

}  // namespace rv
