#include "engine/render/SelectionOutline.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/view/Camera.h"

namespace engine {

RV_REGISTER_TYPE(SelectionOutline)

void SelectionOutline::Describe(TypeBuilder<SelectionOutline>& b) {
    b.Field("targets", &SelectionOutline::targets)
        .Field("outlineColor", &SelectionOutline::outlineColor)
        .Field("outlineWidth", &SelectionOutline::outlineWidth)
        .Field("iterations", &SelectionOutline::iterations);
}

namespace {

void CollectRenderers(const Transform& t, std::vector<Renderer*>& out) {
    for (const auto& c : t.gameObject().components()) {
        if (auto* r = dynamic_cast<Renderer*>(c.get())) out.push_back(r);
    }
    for (const Transform* child : t.children()) CollectRenderers(*child, out);
}

// Makes `slot` a texture of that size, keeping it when it already is.
RenderTexture& Sized(std::shared_ptr<RenderTexture>& slot, int width, int height) {
    if (!slot) {
        slot = std::make_shared<RenderTexture>(width, height);
    } else if (slot->width() != width || slot->height() != height) {
        slot->Resize(width, height);
    }
    return *slot;
}

}  // namespace

void SelectionOutline::OnRenderImage(const RenderTexture& source, DrawContext& destination) {
    const Camera* camera = GetComponent<Camera>();
    RenderModule* module = gameObject().world().engine().FindModule<RenderModule>();
    std::vector<Renderer*> renderers;
    for (const Ref<Object>& target : targets) {
        if (target) CollectRenderers(target->transform(), renderers);
    }
    if (!camera || !module || renderers.empty()) {
        destination.Blit(source, nullptr);
        return;
    }
    if (!occupied_) occupied_ = std::make_shared<Material>("Hidden/Occupied");
    if (!composite_) composite_ = std::make_shared<Material>("Hidden/Outline");
    RenderTexture& mask = Sized(mask_, source.width(), source.height());
    mask.Clear(Color32{0, 0, 0, 0});
    if (module->DrawSelected(*camera, renderers, camera->cullingMask, occupied_.get(), mask) == 0) {
        destination.Blit(source, nullptr);
        return;
    }
    RenderTexture& scene = Sized(scene_, source.width(), source.height());
    std::copy(source.pixels().begin(), source.pixels().end(), scene.pixels().begin());
    composite_->SetTexture("_SceneTex", scene_);
    composite_->SetColor("_Color", outlineColor);
    composite_->SetFloat("_Width", static_cast<float>(outlineWidth));
    composite_->SetFloat("_Iterations", static_cast<float>(iterations));
    destination.Blit(mask, composite_.get());
}

}  // namespace engine
