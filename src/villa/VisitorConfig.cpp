/*
 * Describes a visitor's stored fields and derives its key, icon name and lock state through the
 * rules in RoomSetting.
 */
#include "villa/VisitorConfig.h"

#include "engine/core/TypeBuilder.h"
#include "villa/RoomSetting.h"

namespace rv {

RV_REGISTER_TYPE(VisitorConfig)

void VisitorConfig::Describe(engine::TypeBuilder<VisitorConfig>& b) {
    b.Field("VisitorName", &VisitorConfig::VisitorName)
        .Field("Dialog", &VisitorConfig::Dialog)
        .Field("Price", &VisitorConfig::Price)
        .Field("IsVideo", &VisitorConfig::IsVideo)
        .Field("UnlockLevel", &VisitorConfig::UnlockLevel);
}

std::string VisitorConfig::Key() const {
    return RoomSetting::KeyOf(*this);
}

std::string VisitorConfig::Icon() const {
    return kIconFolder + Key();
}

bool VisitorConfig::IsLocked() const {
    // Unlike an item, a visitor has no prerequisite to own, so the level alone decides; a null
    // UnlockLevel leaves it open.
    return RoomSetting::IsLevelLocked(UnlockLevel.get());
}

}  // namespace rv
