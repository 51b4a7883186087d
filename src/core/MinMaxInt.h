#pragma once

#include "engine/core/TypeBuilder.h"

namespace rv {

// An int range with a uniform pick, both ends included.
struct MinMaxInt {
    RV_STRUCT(MinMaxInt)
public:
    int Min = 0;
    int Max = 0;
    int GetRandom() const;
};

}  // namespace rv
