#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/IPostEffect.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class Material;
class RenderTexture;
}  // namespace engine

namespace rv {

// The water look, on a camera: after the camera has drawn its frame, the frame is copied to the screen
// through `waterMaterial` (a full-screen material, level content), or unchanged without one. The drops
// are the renderers on the "Water" layer: the camera leaves that layer out of its own drawing and this
// effect draws them as the camera sees them into a temporary texture, cleared to clear black, which
// the material reads as "_LiquidTex" beside the frame as "_MainTex" ("Screen/Liquid" turns the soft
// drops into one body of water).
// Serialized: "waterMaterial".
class WaterCamera : public engine::Component, public engine::IPostEffect {
    RV_COMPONENT(WaterCamera, engine::Component)
public:
    std::shared_ptr<engine::Material> waterMaterial;

    void OnRenderImage(const engine::RenderTexture& source, engine::DrawContext& destination) override;
    // Drops drawn into the texture in the last frame.
    int dropsDrawn() const { return dropsDrawn_; }

private:
    std::shared_ptr<engine::RenderTexture> drops_;
    engine::MaterialPropertyBlock block_;
    int dropsDrawn_ = 0;
};

}  // namespace rv
