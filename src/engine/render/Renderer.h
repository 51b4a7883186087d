#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Bounds.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMaskInteraction.h"

namespace engine {

class CameraView;
class DrawContext;
class Material;
class Texture;

// Base of everything drawn in the world. The render module collects the enabled renderers of active
// objects every frame, keeps those whose object's layer is in a camera's culling mask and whose bounds
// the camera sees, and draws them by sorting layer, then sorting order, then from far to near.
// Serialized: "sortingLayer" (name or number), "sortingOrder", "material".
class Renderer : public Component {
    RV_COMPONENT(Renderer, Component)
public:
    SortingLayer sortingLayer;
    int sortingOrder = 0;
    std::shared_ptr<Material> material;

    // World-space box of what the renderer draws.
    virtual Bounds bounds() const = 0;
    virtual SpriteMaskInteraction maskInteraction() const { return SpriteMaskInteraction::None; }
    // Draws into the camera's target.
    virtual void Render(DrawContext& context, const CameraView& view) = 0;
    /// Render through the pixel pass of `replacement`, else of the renderer's own material, when that
    // material names one (the draw's colours then come from the pass); a plain Render otherwise.
    void Draw(DrawContext& context, const CameraView& view, const Material* replacement = nullptr);

    // Per-renderer overrides of the material's properties (e.g. a replacement "_MainTex").
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    bool HasPropertyBlock() const { return !block_.empty(); }

protected:
    // "_MainTex" of the property block, else of the material, else `own`.
    const Texture* MainTexture(const Texture* own) const;
    // "_Color" of the material times "_Color" of the property block (white when unset).
    Color MaterialTint() const;
    BlendMode Blend() const;

private:
    MaterialPropertyBlock block_;
};

}  // namespace engine
