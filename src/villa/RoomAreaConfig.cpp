/*
 * Registers the area's stored fields and leaves its key and its lock to RoomSetting, which keeps
 * those rules in one place.
 */
#include "villa/RoomAreaConfig.h"

#include "engine/core/TypeBuilder.h"
#include "villa/RoomSetting.h"

namespace rv {

RV_REGISTER_TYPE(RoomAreaConfig)

void RoomAreaConfig::Describe(engine::TypeBuilder<RoomAreaConfig>& b) {
    b.Field("Items", &RoomAreaConfig::Items)
        .Field("UnlockLevel", &RoomAreaConfig::UnlockLevel)
        .Field("IsVisitorRoom", &RoomAreaConfig::IsVisitorRoom);
}

std::string RoomAreaConfig::Key() const {
    return RoomSetting::KeyOf(*this);
}

bool RoomAreaConfig::IsLocked() const {
    // An unset level is passed on as null.
    return RoomSetting::IsLevelLocked(UnlockLevel.get());
}

}  // namespace rv
