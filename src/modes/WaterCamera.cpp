/*
 * Adds the water drops to a camera's finished frame. Each call collects the renderers on the water
 * layer, draws them into a texture kept between frames, then blits the frame through the material
 * with that texture bound.
 */
#include "modes/WaterCamera.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/view/Camera.h"

namespace rv {

RV_REGISTER_TYPE(WaterCamera)

void WaterCamera::Describe(engine::TypeBuilder<WaterCamera>& b) {
    b.Field("waterMaterial", &WaterCamera::waterMaterial);
}

void WaterCamera::OnRenderImage(const engine::RenderTexture& source, engine::DrawContext& destination) {
    // Reset first, so a frame that takes the early return reports no drops.
    dropsDrawn_ = 0;
    const engine::Camera* camera = GetComponent<engine::Camera>();
    engine::RenderModule* module = gameObject().world().engine().FindModule<engine::RenderModule>();
    if (!waterMaterial || !camera || !module) {
        // The frame must still be passed on when a part is missing.
        destination.Blit(source, nullptr);
        return;
    }
    const int water = engine::LayerMask::kWater;
    std::vector<engine::Renderer*> renderers;
    for (engine::Object* o : gameObject().world().AllObjects(false)) {
        if (o->layer() != water) continue;
        for (const auto& c : o->components()) {
            if (auto* r = dynamic_cast<engine::Renderer*>(c.get())) renderers.push_back(r);
        }
    }
    // Made on first use and resized only when the frame's size changes, so the drops line up with
    // the frame.
    if (!drops_) {
        drops_ = std::make_shared<engine::RenderTexture>(source.width(), source.height());
    } else if (drops_->width() != source.width() || drops_->height() != source.height()) {
        drops_->Resize(source.width(), source.height());
    }
    // The texture is reused, so without this the last frame's drops would remain.
    drops_->Clear(engine::Color32{0, 0, 0, 0});
    dropsDrawn_ = module->DrawSelected(*camera, renderers, 1 << water, nullptr, *drops_);
    block_.SetTexture("_LiquidTex", drops_);
    destination.Blit(source, waterMaterial.get(), &block_);
}

}  // namespace rv
