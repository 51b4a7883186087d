#pragma once

#include "engine/core/TypeBuilder.h"

namespace rv {

// A float range with a uniform pick, both ends included.
struct MinMax {
    RV_STRUCT(MinMax)
public:
    float Min = 0.0f;
    float Max = 0.0f;
    float GetRandom() const;
};

}  // namespace rv
