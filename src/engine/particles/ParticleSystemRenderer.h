#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem;
class Sprite;
class Texture2D;

// Draws the particles of the ParticleSystem on its object as quads facing the camera, oldest first,
// each `size` world units across at its particle's colour (times the material's tint). The picture is
// `sprite`, else the material's main texture, else a soft round dot made on first use.
// Serialized: "sprite" and the Renderer fields ("sortingLayer", "sortingOrder", "material").
class ParticleSystemRenderer : public Renderer {
    RV_COMPONENT(ParticleSystemRenderer, Renderer)
public:
    ParticleSystemRenderer();
    ~ParticleSystemRenderer() override;

    std::shared_ptr<Sprite> sprite;

    Bounds bounds() const override;
    void Render(DrawContext& context, const CameraView& view) override;

private:
    const ParticleSystem* System() const;
    std::shared_ptr<Texture2D> dot_;
};

}  // namespace engine
