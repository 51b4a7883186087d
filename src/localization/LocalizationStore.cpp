/*
 * Registers the component and its two serialized fields, so that authored scenes holding it load
 * with their values.
 */
#include "localization/LocalizationStore.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Text.h"

namespace rv {

RV_REGISTER_TYPE(LocalizationStore)

void LocalizationStore::Describe(engine::TypeBuilder<LocalizationStore>& b) {
    b.Field("m_Text", &LocalizationStore::m_Text).Field("m_key", &LocalizationStore::m_key);
}

}  // namespace rv
