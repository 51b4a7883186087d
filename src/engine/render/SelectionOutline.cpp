/*
 * Outlines chosen objects as a post effect in two stages: their renderers are drawn into a mask,
 * then a composite material turns the mask into an outline over the picture. The materials and
 * textures are made on first use and kept between frames, the textures being resized when the
 * source's size changes. Each early exit still copies the source, so the destination receives a
 * picture either way.
 */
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

// Goes through the object first and then its descendants. A renderer reached from two targets,
// such as a parent and its child, is listed twice.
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

// The smallest rectangle holding every pixel of the mask that is not clear.
RectInt MaskBounds(const RenderTexture& mask) {
    const int w = mask.width(), h = mask.height();
    // The limits start inside out so that the first covered row replaces them, and x1 stays at -1
    // when no row is covered.
    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    const Color32* p = mask.pixels().data();
    for (int y = 0; y < h; ++y) {
        const Color32* row = p + static_cast<std::ptrdiff_t>(y) * w;
        int first = 0;
        while (first < w && row[first].a == 0) ++first;
        // Skipping clear rows also guarantees that the backward scan below stops, at the latest on
        // `first`.
        if (first == w) continue;
        int last = w - 1;
        while (row[last].a == 0) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    // Both ends are inclusive, hence the + 1: columns 3 to 7 give a width of 5.
    return x1 < 0 ? RectInt{} : RectInt{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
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
    // DrawSelected does not clear its target, so without this the shapes of earlier frames would
    // stay in the mask.
    mask.Clear(Color32{0, 0, 0, 0});
    if (module->DrawSelected(*camera, renderers, camera->cullingMask, occupied_.get(), mask) == 0) {
        destination.Blit(source, nullptr);
        return;
    }
    RenderTexture& scene = Sized(scene_, source.width(), source.height());
    // The composite material takes its texture as a shared pointer, while the source is only a
    // reference, so the picture is copied. Sized has just matched the sizes, which this copy
    // relies on.
    std::copy(source.pixels().begin(), source.pixels().end(), scene.pixels().begin());
    composite_->SetTexture("_SceneTex", scene_);
    composite_->SetColor("_Color", outlineColor);
    composite_->SetFloat("_Width", static_cast<float>(outlineWidth));
    composite_->SetFloat("_Iterations", static_cast<float>(iterations));
    // The composite only changes pixels within reach of the shapes: the rest is a plain copy.
    const RectInt shapes = MaskBounds(mask);
    // With the defaults, width 4 and 1 iteration, this is 4 * 1 + 1 = 5 pixels. Negative settings
    // count as 0, leaving a reach of 1.
    const int reach = std::max(0, outlineWidth) * std::max(0, iterations) + 1;
    const RectInt vp = destination.clipRect();
    // Moves the bounds from mask coordinates to the destination's clip rectangle and widens them
    // on every side: with vp.x = 0 and a reach of 5, shapes at x = 100 and 20 wide give x = 95 and
    // a width of 30.
    const RectInt near{vp.x + shapes.x - reach, vp.y + shapes.y - reach, shapes.width + 2 * reach,
                       shapes.height + 2 * reach};
    // The plain copy has to come first, as it would otherwise cover the outline.
    destination.Blit(source, nullptr);
    destination.Blit(mask, composite_.get(), nullptr, near);
}

}  // namespace engine
