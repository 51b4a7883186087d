#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/IPostEffect.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Material;

// A full-screen pass of the camera on the same object: the camera's picture is drawn through
// `material`'s pixel pass (the picture is its "_MainTex"), or copied unchanged without a material.
// Several on one camera form a chain, in component order. `properties` are set from code over the
// material's own (a fade amount that changes every frame without touching the shared material).
// Serialized: "material".
class PostProcessPass : public Component, public IPostEffect {
    RV_COMPONENT(PostProcessPass, Component)
public:
    std::shared_ptr<Material> material;
    MaterialPropertyBlock properties;

    /// Draws the camera's picture through the material.
    void OnRenderImage(const RenderTexture& source, DrawContext& destination) override;
};

}  // namespace engine
