/*
 * Describes a catalogue item's stored fields and derives its key, icon name and lock state from
 * them, using RoomSetting's static helpers for the key and lock rules.
 */
#include "villa/RoomItemConfig.h"

#include "engine/core/TypeBuilder.h"
#include "villa/RoomSetting.h"

namespace rv {

RV_REGISTER_TYPE(RoomItemConfig)

void RoomItemConfig::Describe(engine::TypeBuilder<RoomItemConfig>& b) {
    b.Field("Index", &RoomItemConfig::Index)
        .Field("Title", &RoomItemConfig::Title)
        .Field("UnlockLevel", &RoomItemConfig::UnlockLevel)
        .Field("UnlockRoomItem", &RoomItemConfig::UnlockRoomItem)
        .Field("Type", &RoomItemConfig::Type)
        .Field("Price", &RoomItemConfig::Price);
}

std::string RoomItemConfig::Key() const {
    return RoomSetting::KeyOf(*this);
}

std::string RoomItemConfig::Icon() const {
    return kIconFolder + Key();
}

bool RoomItemConfig::IsLocked() const {
    if (RoomSetting::IsLevelLocked(UnlockLevel.get())) return true;
    // Reached only once the level condition is met; a prerequisite that is a default item counts
    // as owned and so does not lock.
    return UnlockRoomItem && !RoomSetting::IsItemOwned(UnlockRoomItem->Key());
}

}  // namespace rv
