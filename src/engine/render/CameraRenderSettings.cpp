/*
 * Registers the camera's render settings and binds their two serialized names to the members that
 * hold them.
 */
#include "engine/render/CameraRenderSettings.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/RenderTexture.h"

namespace engine {

RV_REGISTER_TYPE(CameraRenderSettings)

void CameraRenderSettings::Describe(TypeBuilder<CameraRenderSettings>& b) {
    b.Field("targetTexture", &CameraRenderSettings::targetTexture)
        .Field("clearFlags", &CameraRenderSettings::clearFlags);
}

}  // namespace engine
