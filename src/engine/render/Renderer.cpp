/*
 * Runs a renderer's own Render, with a pixel pass set on the context around it when the chosen
 * material has one, and works out the texture, tint and blend mode for subclasses. Those helpers
 * read the renderer's own material and property block, even while a replacement is drawing.
 */
#include "engine/render/Renderer.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/render/PixelPass.h"
#include "engine/render/Texture.h"

namespace engine {

RV_REGISTER_TYPE(Renderer)

void Renderer::Describe(TypeBuilder<Renderer>& b) {
    b.Field("sortingLayer", &Renderer::sortingLayer)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("material", &Renderer::material);
}

void Renderer::Draw(DrawContext& context, const CameraView& view, const Material* replacement) {
    const Material* m = replacement ? replacement : material.get();
    if (!m || !m->pass()) {
        Render(context, view);
        return;
    }
    const PassBinding binding{m->pass().get(), m, &block_, view.PixelToWorldPlane(transform().localToWorldMatrix())};
    const PassBinding* outer = context.pass();
    context.SetPass(&binding);
    Render(context, view);
    // The context was given the address of a local binding, so the previous pass has to be back in
    // place before this returns.
    context.SetPass(outer);
}

// The result is a plain pointer that does not keep the texture alive.
const Texture* Renderer::MainTexture(const Texture* own) const {
    if (auto t = block_.GetTexture("_MainTex")) return t.get();
    if (material) {
        if (auto t = material->GetTexture("_MainTex")) return t.get();
    }
    return own;
}

Color Renderer::MaterialTint() const {
    Color c = material ? material->GetColorOr("_Color", Color::White()) : Color::White();
    return c * block_.GetColorOr("_Color", Color::White());
}

BlendMode Renderer::Blend() const {
    return material ? material->blendMode() : BlendMode::Alpha;
}

}  // namespace engine
