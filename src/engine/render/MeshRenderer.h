#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawVertex.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the MeshFilter on its object with the material's "_MainTex" (or vertex colours
// alone without one), tinted by "_Color". Serialized: the Renderer fields.
class MeshRenderer : public Renderer {
    RV_COMPONENT(MeshRenderer, Renderer)
public:
    Bounds bounds() const override;
    void Render(DrawContext& context, const CameraView& view) override;

private:
    std::vector<DrawVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
