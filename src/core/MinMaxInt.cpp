/*
 * Registers the range's two fields and picks through GameRandom::Range, so a Max below Min gives
 * Min without a draw.
 */
#include "core/MinMaxInt.h"

#include "core/GameRandom.h"
#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(MinMaxInt)

void MinMaxInt::Describe(engine::TypeBuilder<MinMaxInt>& b) {
    b.Field("Min", &MinMaxInt::Min).Field("Max", &MinMaxInt::Max);
}

int MinMaxInt::GetRandom() const {
    return GameRandom::Range(Min, Max);
}

}  // namespace rv
