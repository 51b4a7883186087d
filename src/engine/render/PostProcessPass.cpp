/*
 * Draws a camera's picture to the destination with a single blit through the component's material,
 * passing the property block along only when it holds something.
 */
#include "engine/render/PostProcessPass.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {

RV_REGISTER_TYPE(PostProcessPass)

void PostProcessPass::Describe(TypeBuilder<PostProcessPass>& b) {
    b.Field("material", &PostProcessPass::material);
}

void PostProcessPass::OnRenderImage(const RenderTexture& source, DrawContext& destination) {
    destination.Blit(source, material.get(), properties.empty() ? nullptr : &properties);
}

}  // namespace engine
