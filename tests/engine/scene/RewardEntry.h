#pragma once

#include <string>

#include "engine/core/TypeBuilder.h"  // RV_STRUCT
#include "engine/math/Vector2.h"

namespace scene_tests {

// A plain serializable struct, used nested and in lists.
struct RewardEntry {
    RV_STRUCT(RewardEntry)

    std::string item;
    int count = 0;
    engine::Vector2 offset;
};

}  // namespace scene_tests
