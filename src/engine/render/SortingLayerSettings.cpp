/*
 * Registers the sorting layer list as a data asset type with one serialized field, "layers".
 */
#include "engine/render/SortingLayerSettings.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

RV_REGISTER_TYPE(SortingLayerSettings)

void SortingLayerSettings::Describe(TypeBuilder<SortingLayerSettings>& b) {
    b.Field("layers", &SortingLayerSettings::layers);
}

}  // namespace engine
