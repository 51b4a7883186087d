/*
 * Registers a plain struct and ties its members to their JSON names, for nested fields and lists.
 */
#include "RewardEntry.h"

#include "engine/core/TypeBuilder.h"

namespace scene_tests {

RV_REGISTER_TYPE(RewardEntry)

void RewardEntry::Describe(engine::TypeBuilder<RewardEntry>& b) {
    b.Field("item", &RewardEntry::item)
        .Field("count", &RewardEntry::count)
        .Field("offset", &RewardEntry::offset);
}

}  // namespace scene_tests
