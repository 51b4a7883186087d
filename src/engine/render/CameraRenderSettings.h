#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/CameraClearFlags.h"

namespace engine {

class RenderTexture;

// Render settings of the Camera on the same object: a render texture to draw into instead of the
// screen, and how the viewport is cleared. Serialized: "targetTexture" (a RenderTexture asset),
// "clearFlags" (1 skybox, 2 solid colour, 3 depth only, 4 nothing).
class CameraRenderSettings : public Component {
    RV_COMPONENT(CameraRenderSettings, Component)
public:
    std::shared_ptr<RenderTexture> targetTexture;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
};

}  // namespace engine
