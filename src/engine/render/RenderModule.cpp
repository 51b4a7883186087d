/*
 * Composes a frame from the world's cameras into the screen texture or a camera's own target.
 * Render() gathers the active cameras and renderers once, sorts the cameras by depth and passes
 * the same renderer list to RenderCamera() for each, where DrawWorld() culls, sorts, masks and
 * draws. Overlays come after the cameras, then due screenshots, then the window, so a saved
 * picture includes the overlays. DrawSelected() enters DrawWorld() separately with its own
 * renderers and layer mask. Scratch textures are reused from camera to camera, so their contents
 * must not be relied on after RenderCamera() returns.
 */
#include "engine/render/RenderModule.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/core/TimeState.h"
#include "engine/core/World.h"
#include "engine/render/CameraRenderSettings.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawContext.h"
#include "engine/render/IPostEffect.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/PixelPass.h"
#include "engine/render/PlatformWindow.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayerSettings.h"
#include "engine/render/SpriteMask.h"
#include "engine/view/Camera.h"
#include "engine/view/ScreenState.h"

namespace engine {

// Keeps the layer beside the renderer, so DrawWorld() can cull by layer for each camera without
// going back to the object.
struct RenderModule::Drawn {
    Renderer* renderer;
    int layer;  // the object's layer
};

RenderModule::RenderModule(Engine& engine)
    : engine_(engine), screen_(engine.screen().width, engine.screen().height) {
    screen_.SetName("screen");
    // The asset is optional: if it is not found or does not load, sortingLayers_ keeps its initial
    // state.
    if (engine.assets().Resolve(SortingLayerSettings::kAssetName, {".asset.json"})) {
        if (auto s =
                DataAsset::LoadAs<SortingLayerSettings>(engine.assets(), SortingLayerSettings::kAssetName)) {
            sortingLayers_.Set(s->layers);
        }
    }
}

RenderModule::~RenderModule() = default;

void RenderModule::OnRender() {
    Render();
}

int RenderModule::AddOverlay(int order, OverlayDrawer draw) {
    const int id = nextOverlayId_++;
    // upper_bound keeps the list sorted and puts a new drawer after those of equal order: adding
    // order 5 to 0, 5, 9 gives 0, 5, 5, 9, with the new one third.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const Overlay& x) { return o < x.order; });
    overlays_.insert(at, {id, order, std::move(draw)});
    return id;
}

// Ids are not handed out again by AddOverlay(), so removing an unknown or already removed id does
// nothing.
void RenderModule::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

void RenderModule::AddRendererClaim(RendererClaim claim) {
    claims_.push_back(std::move(claim));
}

// Returns the texture in a slot, created or resized on demand. Old pixels are not cleared, so the
// caller must overwrite them. Slots hold pointers, so growing the list does not move textures
// already in use.
RenderTexture& RenderModule::Scratch(std::size_t index, int width, int height) {
    if (scratch_.size() <= index) scratch_.resize(index + 1);
    auto& slot = scratch_[index];
    if (!slot) {
        slot = std::make_unique<RenderTexture>(width, height);
    } else if (slot->width() != width || slot->height() != height) {
        slot->Resize(width, height);
    }
    return *slot;
}

// Expects the cameras sorted by depth, since only the first one draws onto an untouched screen.
// Its rect is in fractions of the screen: a width of 0.5 leaves half uncovered and gives false, as
// does a background that is not opaque.
bool RenderModule::CoversScreen(const std::vector<Camera*>& cameras) const {
    if (cameras.empty()) return false;
    const Camera& first = *cameras.front();
    auto* settings = first.GetComponent<CameraRenderSettings>();
    if (settings && (settings->targetTexture || settings->clearFlags == CameraClearFlags::Depth ||
                     settings->clearFlags == CameraClearFlags::Nothing)) {
        return false;
    }
    return first.rect.x <= 0 && first.rect.y <= 0 && first.rect.xMax() >= 1 && first.rect.yMax() >= 1 &&
           first.backgroundColor.a >= 1.0f;
}

void RenderModule::Render() {
    const ScreenState& ss = engine_.screen();
    if (screen_.width() != ss.width || screen_.height() != ss.height) screen_.Resize(ss.width, ss.height);
    stats_ = {};

    std::vector<Camera*> cameras;
    std::vector<Drawn> renderers;
    for (Object* o : engine_.world().AllObjects(false)) {
        for (const auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* cam = dynamic_cast<Camera*>(c.get())) {
                cameras.push_back(cam);
            } else if (auto* r = dynamic_cast<Renderer*>(c.get())) {
                // One claim is enough to keep a renderer, sprite masks included, out of the list
                // for every camera this frame. DrawSelected() does not ask the claims.
                if (std::any_of(claims_.begin(), claims_.end(),
                                [r](const RendererClaim& claim) { return claim(*r); })) {
                    ++stats_.renderersClaimed;
                    continue;
                }
                renderers.push_back({r, o->layer()});
            }
        }
    }
    // The stable sort keeps cameras of equal depth in the order they were found; later cameras
    // draw over earlier ones.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // The screen starts black unless the first camera clears all of it anyway.
    if (!CoversScreen(cameras)) screen_.Clear(Color32{0, 0, 0, 255});
    for (Camera* cam : cameras) RenderCamera(*cam, renderers);

    if (!overlays_.empty()) {
        // Mask bits left by the cameras must not affect the overlays.
        if (screen_.hasStencil()) screen_.ClearStencil();
        // Changes a drawer makes to the overlays therefore take effect at the next Render(); one
        // removed during this loop still runs if its turn has not come.
        const std::vector<Overlay> list = overlays_;  // a drawer may add or remove drawers
        for (const Overlay& o : list) {
            DrawContext context(screen_);
            o.draw(context);
        }
    }

    for (const ScreenshotSchedule::Request& r : screenshots_.TakeDue(engine_.time().unscaledTime)) {
        std::string error;
        if (!SaveScreenshot(r.file, error)) {
            ++screenshotFailures_;
            Logger::Instance().Write(LogType::Error, "screenshot not saved: " + error);
        }
    }
    if (window_) window_->Present(screen_);
}

void RenderModule::RenderCamera(Camera& camera, const std::vector<Drawn>& renderers) {
    auto* settings = camera.GetComponent<CameraRenderSettings>();
    RenderTexture& target = settings && settings->targetTexture ? *settings->targetTexture : screen_;
    const CameraView view(camera, target.width(), target.height());
    const RectInt vp = view.viewport();
    // Returns before the count, so stats_.cameras leaves out cameras with nothing to draw into.
    if (vp.empty()) return;
    ++stats_.cameras;
    const CameraClearFlags clear = settings ? settings->clearFlags : CameraClearFlags::SolidColor;
    const bool clears = clear == CameraClearFlags::SolidColor || clear == CameraClearFlags::Skybox;

    std::vector<IPostEffect*> effects;
    for (const auto& c : camera.gameObject().components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* e = dynamic_cast<IPostEffect*>(c.get())) effects.push_back(e);
    }
    if (effects.empty()) {
        DrawContext context(target);
        // The viewport may be just part of the target, and pixels outside it can belong to other
        // cameras.
        context.PushClipRect(vp);
        if (clears) context.Clear(camera.backgroundColor);
        DrawWorld(context, view, renderers);
        return;
    }

    // With screen effects the camera draws into a picture of its viewport's size first.
    RenderTexture& picture = Scratch(0, vp.width, vp.height);
    if (clears) {
        picture.Clear(Color32::From(camera.backgroundColor));
    } else {
        // A camera that does not clear draws over what is already there, so the picture starts as
        // a copy of the target under the viewport.
        PixelImage under = target.ReadPixels(vp);
        std::copy(under.pixels.begin(), under.pixels.end(), picture.pixels().begin());
    }
    {
        // The picture holds the viewport alone, so the view starts at 0, 0 instead of the
        // viewport's corner in the target.
        const CameraView local(camera,
                               Rect{0, 0, static_cast<float>(vp.width), static_cast<float>(vp.height)});
        DrawContext context(picture);
        DrawWorld(context, local, renderers);
    }
    const RenderTexture* source = &picture;
    // Each effect reads the previous result and the last writes to the target. The steps between
    // alternate scratch slots 1 and 2, so no effect reads the texture it writes: four effects go
    // from slot 0 to 1, 2, 1 and then the target.
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (i + 1 == effects.size()) {
            DrawContext out(target);
            out.PushClipRect(vp);
            if (clears) out.Clear(camera.backgroundColor);
            effects[i]->OnRenderImage(*source, out);
        } else {
            RenderTexture& next = Scratch(1 + i % 2, vp.width, vp.height);
            next.Clear(Color32{});
            DrawContext out(next);
            effects[i]->OnRenderImage(*source, out);
            source = &next;
        }
    }
}


// Draws the given renderers into the whole target, whatever the camera's own viewport, and returns
// how many were drawn. `layers` replaces the camera's culling mask: 5 (bits 0 and 2) takes layers
// 0 and 2. The target is not cleared first.
int RenderModule::DrawSelected(const Camera& camera, std::span<Renderer* const> renderers, int layers,
                               const Material* replacement, RenderTexture& target) {
    std::vector<Drawn> chosen;
    for (Renderer* r : renderers) {
        if (!r || !r->isActiveAndEnabled()) continue;
        const int layer = r->gameObject().layer();
        // The range check must come before the shift, as shifting by 32 or more, or by a negative
        // count, is undefined.
        if (layer < 0 || layer >= 32 || ((static_cast<unsigned>(layers) >> layer) & 1u) == 0) continue;
        chosen.push_back({r, layer});
    }
    const Stats saved = stats_;
    const CameraView view(camera,
                          Rect{0, 0, static_cast<float>(target.width()), static_cast<float>(target.height())});
    DrawContext context(target);
    DrawWorld(context, view, chosen, replacement, layers);
    const int drawn = stats_.renderersDrawn - saved.renderersDrawn;
    // DrawWorld() counts into stats_, so the frame's figures are put back: with 12 drawn before
    // and 15 after, this returns 3 and leaves 12.
    stats_ = saved;
    return drawn;
}

void RenderModule::DrawWorld(DrawContext& context, const CameraView& view,
                             const std::vector<Drawn>& renderers, const Material* replacement,
                             std::optional<int> layers) {
    struct Item {
        Renderer* renderer;
        int layerValue;
        int order;
        float depth;
    };
    std::vector<Item> items;
    items.reserve(renderers.size());
    std::vector<SpriteMask*> masks;
    bool wantsMasks = false;
    // An optional tells "no mask given" from a mask of 0, which draws nothing.
    const int culling = layers ? *layers : view.cullingMask();
    for (const Drawn& d : renderers) {
        const bool inMask =
            d.layer >= 0 && d.layer < 32 && ((static_cast<unsigned>(culling) >> d.layer) & 1u);
        if (!inMask) {
            // Counted per camera, so one renderer can add several to this figure in a frame.
            ++stats_.renderersCulled;
            continue;
        }
        const Bounds b = d.renderer->bounds();
        if (!view.Visible(b)) {
            ++stats_.renderersCulled;
            continue;
        }
        // Masks leave the draw list here, after culling: they give no colours, are not counted as
        // drawn, and mark nothing when outside the view or the layer mask.
        if (auto* m = dynamic_cast<SpriteMask*>(d.renderer)) {
            masks.push_back(m);
            continue;
        }
        items.push_back({d.renderer, sortingLayers_.ValueOf(d.renderer->sortingLayer),
                         d.renderer->sortingOrder, view.Depth(b.center)});
        wantsMasks = wantsMasks || d.renderer->maskInteraction() != SpriteMaskInteraction::None;
    }
    // Sorting layer decides first, then order, then depth; full ties keep the order of the
    // incoming list.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;  // far to near
    });

    // Sprite masks mark the stencil: bit 0 for masks acting on everything, bits 1..7 for masks with a
    // custom range (later ones share bit 7).
    std::vector<std::uint8_t> bits(masks.size(), 0);
    struct Range {
        int backLayer, backOrder, frontLayer, frontOrder;
    };
    std::vector<Range> ranges(masks.size());
    if (wantsMasks && !masks.empty()) {
        RenderTexture& target = context.target();
        target.stencil();
        // Marks from an earlier camera on the same target would otherwise count as masks here.
        target.ClearStencil();
        int nextBit = 1;
        for (std::size_t k = 0; k < masks.size(); ++k) {
            SpriteMask& m = *masks[k];
            if (m.isCustomRangeActive) {
                // The first custom mask gets 2, the second 4, the seventh 128; the eighth and
                // later also get 128, so their areas merge for an item in range of any of them.
                bits[k] = static_cast<std::uint8_t>(1u << std::min(nextBit++, 7));
                ranges[k] = {sortingLayers_.ValueOf(m.backSortingLayer), m.backSortingOrder,
                             sortingLayers_.ValueOf(m.frontSortingLayer), m.frontSortingOrder};
            } else {
                bits[k] = 1;
            }
            StencilState write;
            write.write = true;
            write.writeValue = bits[k];
            // Writing only the mask's own bit keeps the others where masks overlap: bits 1 and 2
            // together leave 3.
            write.writeMask = bits[k];
            write.alphaCutoff = m.alphaCutoff;
            // The shape marks the stencil without showing in the picture.
            write.colorWrite = false;
            context.SetStencilOverride(write);
            m.DrawShape(context, view);
        }
        context.ClearStencilOverride();
    }

    for (const Item& item : items) {
        const SpriteMaskInteraction interaction = item.renderer->maskInteraction();
        if (interaction != SpriteMaskInteraction::None) {
            // Collects the bits of the masks that act on this item; the stencil test then ignores
            // the rest.
            std::uint8_t relevant = 0;
            for (std::size_t k = 0; k < masks.size(); ++k) {
                if (!masks[k]->isCustomRangeActive) {
                    relevant |= bits[k];
                    continue;
                }
                const Range& r = ranges[k];
                // The back end is exclusive and the front end inclusive: on one layer, with back
                // order 0 and front order 10, orders 1 to 10 are in range and 0 is not.
                const bool afterBack = item.layerValue > r.backLayer ||
                                       (item.layerValue == r.backLayer && item.order > r.backOrder);
                const bool upToFront = item.layerValue < r.frontLayer ||
                                       (item.layerValue == r.frontLayer && item.order <= r.frontOrder);
                if (afterBack && upToFront) relevant |= bits[k];
            }
            StencilState test;
            // Comparing the masked stencil with 0 asks whether any relevant mask covers the pixel:
            // with relevant 3, a stencil value of 2 is inside and 4 is outside.
            test.ref = 0;
            test.readMask = relevant;
            if (interaction == SpriteMaskInteraction::VisibleInsideMask) {
                if (relevant == 0) continue;  // no mask to be inside of
                test.compare = StencilState::Compare::NotEqual;
                context.SetStencilOverride(test);
            } else if (relevant != 0) {
                // With no relevant mask, an item to be shown outside masks needs no test and draws
                // in full.
                test.compare = StencilState::Compare::Equal;
                context.SetStencilOverride(test);
            }
        }
        item.renderer->Draw(context, view, replacement);
        ++stats_.renderersDrawn;
        // The override must not carry over to the next item, which may have no mask interaction.
        context.ClearStencilOverride();
    }
}

// Reads screen_ alone, so a camera with its own target texture is not in the picture unless
// something drew that texture to the screen.
bool RenderModule::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
    return ImageCodec::SavePng(file, screen_.ReadPixels(), error);
}

}  // namespace engine
