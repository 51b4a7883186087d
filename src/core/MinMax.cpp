/*
 * Registers the range's two fields and picks a value by interpolation: Min 2, Max 4 and a unit
 * draw of 0.5 give 3.
 */
#include "core/MinMax.h"

#include <cmath>

#include "core/GameRandom.h"
#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(MinMax)

void MinMax::Describe(engine::TypeBuilder<MinMax>& b) {
    b.Field("Min", &MinMax::Min).Field("Max", &MinMax::Max);
}

float MinMax::GetRandom() const {
    return std::lerp(Min, Max, GameRandom::Unit());
}

}  // namespace rv
