/*
 * Registers OtherSettings and the names by which its level, next and back fields are read.
 */
#include "OtherSettings.h"

#include "engine/core/TypeBuilder.h"

namespace scene_tests {

RV_REGISTER_TYPE(OtherSettings)

void OtherSettings::Describe(engine::TypeBuilder<OtherSettings>& b) {
    b.Field("level", &OtherSettings::level).Field("next", &OtherSettings::next).Field("back", &OtherSettings::back);
}

}  // namespace scene_tests
