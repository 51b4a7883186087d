/*
 * Lays out a tree of UI objects on the screen or in front of a camera, draws it and finds what
 * lies under a point. The outermost active canvas sets scale and placement for all canvases nested
 * in it, while a nested one with overrideSorting still draws its own part. SyncOverlay registers
 * Draw with the render module; Draw and Raycast both refresh the layout, then walk the tree from
 * RootMap, deriving each child's map with ChildMap. UI objects measure in canvas units and other
 * objects in world units, so the maps convert wherever the kind changes.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UiGeometry.h"
#include "engine/view/Camera.h"
#include "engine/view/ScreenState.h"

namespace engine {

RV_REGISTER_TYPE(Canvas)

void Canvas::Describe(TypeBuilder<Canvas>& b) {
    b.Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("uiScaleMode", &Canvas::uiScaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
}

namespace {

// Passes over disabled and destroyed components, so a second, enabled one of the same type still
// counts.
template <class T>
T* EnabledOn(const Object& o) {
    for (const auto& c : o.components()) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled() && !t->IsDestroyed()) return t;
    }
    return nullptr;
}

Affine2D LocalAffine(const Transform& t) {
    return UiGeometry::ToAffine(Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale()));
}

Rect RectOf(const Object& o) {
    const auto* r = o.GetComponent<RectTransform>();
    return r ? r->rect() : Rect{};
}

// Pixels per unit of a map's local space (the mean of its two axes' stretch).
float ScaleOf(const Affine2D& m) {
    // This is the geometric mean: stretches of 2 and 8 give 4. The fabs keeps a mirrored map,
    // whose determinant is negative, from giving NaN.
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

Affine2D Scaling(float s) {
    return Affine2D::TranslationScale({0, 0}, s);
}

// A 2D affine map as a matrix acting on x and y; z is dropped.
Matrix4x4 ToMatrix(const Affine2D& m) {
    Matrix4x4 out;
    out.at(0, 0) = m.a;
    out.at(1, 0) = m.b;
    out.at(0, 1) = m.c;
    out.at(1, 1) = m.d;
    out.at(0, 3) = m.tx;
    out.at(1, 3) = m.ty;
    out.at(2, 2) = 0;
    return out;
}

}  // namespace

// Falls back to 100 for zero, negative, infinite or NaN values, because ChildMap and LocalToScreen
// divide by the result.
float Canvas::unitsPerWorldUnit() const {
    const float ppu = rootCanvas().referencePixelsPerUnit;
    return ppu > 0 && std::isfinite(ppu) ? ppu : 100.0f;
}

bool Canvas::IsUiObject(const Object& o) {
    return o.GetComponent<RectTransform>() != nullptr || o.GetComponent<Canvas>() != nullptr;
}

// Starts from LocalToScreen and not from the bare canvas scale, so a nested canvas that draws
// itself begins where its ancestors place it.
Canvas::NodeMap Canvas::RootMap() const {
    NodeMap map;
    map.toScreen = LocalToScreen(transform());
    map.unit = unitsPerWorldUnit();
    return map;
}

// Extends the parent's map by one step, so a walk need not climb the tree again for each object.
// With 100 units per world unit and a parent map of scale 2, a world object below a UI object gets
// a base scale of 200; a UI object below that is scaled by 1/100 again. The steps must match those
// in LocalToScreen, or drawing and point conversion would disagree.
Canvas::NodeMap Canvas::ChildMap(const NodeMap& parent, const Transform& child) {
    NodeMap m = parent;
    m.ui = IsUiObject(child.gameObject());
    Affine2D base = parent.toScreen;
    if (parent.ui && !m.ui) {
        // Set only on entering world objects and copied on from there, so the local scales of
        // deeper world objects do not change it.
        m.pixelsPerWorldUnit = ScaleOf(parent.toScreen) * parent.unit;
        base = base * Scaling(parent.unit);
    } else if (!parent.ui && m.ui) {
        base = base * Scaling(1.0f / parent.unit);
    }
    m.toScreen = base * LocalAffine(child);
    return m;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* p = transform().parent(); p; p = p->parent()) {
        if (auto* c = p->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    }
    return true;
}

// Keeps climbing after a match, so the outermost enabled and active canvas wins; without one above
// it, the canvas is its own root.
const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Transform* p = transform().parent(); p; p = p->parent()) {
        if (auto* c = p->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    }
    return *root;
}

Canvas& Canvas::rootCanvas() {
    return const_cast<Canvas&>(std::as_const(*this).rootCanvas());
}

bool Canvas::drawsItself() const {
    return overrideSorting || isRootCanvas();
}

// Null also when the root's camera is missing or inactive. Layout, pixel area and draw order then
// all fall back to the plain screen case.
Camera* Canvas::camera() const {
    const Canvas& root = rootCanvas();
    if (root.renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    Camera* cam = root.worldCamera.get();
    return cam && cam->isActiveAndEnabled() ? cam : nullptr;
}

// A nested canvas without overrideSorting takes the root's order. With a camera, depth counts in
// thousands: depth 2 and order 5 give kCameraCanvasOrder + 2005.
int Canvas::drawOrder() const {
    const Canvas& root = rootCanvas();
    const int order = (&root == this || overrideSorting) ? sortingOrder : root.sortingOrder;
    if (Camera* cam = camera()) {
        return kCameraCanvasOrder +
               static_cast<int>(std::lround(std::clamp(cam->depth, -900.0f, 900.0f))) * 1000 +
               std::clamp(order, -999, 999);
    }
    return order;
}

Rect Canvas::pixelRect() const {
    if (Camera* cam = camera()) return cam->pixelRect();
    const ScreenState& s = gameObject().world().engine().screen();
    return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

float Canvas::currentScale() const {
    const Canvas& root = rootCanvas();
    // The floor keeps the scale above zero, since UpdateLayout divides the area by it.
    if (root.uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(root.scaleFactor, 1e-4f);
    const Rect area = pixelRect();
    if (root.referenceResolution.x <= 0 || root.referenceResolution.y <= 0 || area.width <= 0 ||
        area.height <= 0)
        return 1.0f;
    // Blends the two ratios as logarithms, so doubling and halving weigh the same. A 2000 x 2000
    // area against a 1000 x 500 reference has ratios 2 and 4: match 0 gives 2, match 1 gives 4,
    // and 0.5 gives about 2.83.
    const float logW = std::log2(area.width / root.referenceResolution.x);
    const float logH = std::log2(area.height / root.referenceResolution.y);
    const float match = std::clamp(root.matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * match);
}

// Only the root is placed, so a nested canvas passes the call up. The canvas size is the pixel
// area divided by the scale: 1920 x 1080 at scale 2 becomes 960 x 540, centred on the origin.
void Canvas::UpdateLayout() {
    Canvas& root = rootCanvas();
    if (&root != this) {
        root.UpdateLayout();
        return;
    }
    const float s = currentScale();
    const Rect area = pixelRect();
    const Vector2 size = area.size() / s;
    // The area first: a RectTransform made now must not place the root object itself.
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject().AddComponent<RectTransform>();
    rt->SetDrivenRect(Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y});
    Transform& t = transform();
    if (Camera* cam = camera()) {
        const Transform& ct = cam->transform();
        // The height the camera sees at planeDistance, in world units. An orthographicSize of 5
        // over 1000 pixels gives 10 / 1000 = 0.01 units per pixel, so at canvas scale 2 the
        // transform is scaled by 0.02.
        const float height = cam->orthographic ? 2.0f * cam->orthographicSize
                                               : 2.0f * planeDistance *
                                                     std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180.0f);
        const float unitsPerPixel = area.height > 0 ? height / area.height : 1.0f;
        const Vector3 position = ct.position() + ct.forward() * planeDistance;
        // Written only on a difference, here and below, so that repeated layouts of an unchanged
        // screen leave the transform alone.
        if (t.position() != position) t.SetPosition(position);
        if (t.rotation() != ct.rotation()) t.SetRotation(ct.rotation());
        const Vector3 scale{s * unitsPerPixel, s * unitsPerPixel, s * unitsPerPixel};
        if (t.localScale() != scale) t.SetLocalScale(scale);
    } else {
        const Vector3 position{area.center().x, area.center().y, 0};
        if (t.position() != position) t.SetPosition(position);
        if (t.rotation() != Quaternion::Identity()) t.SetRotation(Quaternion::Identity());
        if (t.localScale() != Vector3{s, s, 1}) t.SetLocalScale({s, s, 1});
    }
    rt->Apply();
}

// Composes the root's placement on screen with the path from the root down to t. It works from the
// root's pixel area and scale, not from its world transform, so the result is the same kind of
// pixel map with or without a camera.
Affine2D Canvas::LocalToScreen(const Transform& t) const {
    const Canvas& root = rootCanvas();
    const Rect area = pixelRect();
    Affine2D map = Affine2D::TranslationScale(area.center(), currentScale());
    std::vector<const Transform*> chain;  // from t up to, not including, the root canvas
    const Transform* p = &t;
    for (; p && p != &root.transform(); p = p->parent()) chain.push_back(p);
    // A run of objects of one kind maps through the transforms at once; where the kind changes
    // (a world object below a UI object, or the other way round) the units change.
    const Transform* anchor = &root.transform();
    bool ui = true;
    // When the climb ran off the top, t is not below the root; the unit steps are skipped and the
    // last line relates the two through their world matrices alone.
    if (p) {
        const float unit = unitsPerWorldUnit();
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const Transform& child = **it;
            const bool childUi = IsUiObject(child.gameObject());
            if (childUi == ui) continue;
            // The first factor covers the whole run from the anchor to the child's parent, the
            // second changes units, and the child's own transform follows in the new units. The
            // child then becomes the anchor for the next run.
            map = map *
                  UiGeometry::ToAffine(anchor->worldToLocalMatrix() * child.parent()->localToWorldMatrix());
            map = map * Scaling(childUi ? 1.0f / unit : unit) * LocalAffine(child);
            anchor = &child;
            ui = childUi;
        }
    }
    if (anchor == &t) return map;
    return map * UiGeometry::ToAffine(anchor->worldToLocalMatrix() * t.localToWorldMatrix());
}

// A renderer measures in world units. On a UI object the map is still in canvas units and needs
// the extra factor; on any other object LocalToScreen has already applied it.
Affine2D Canvas::RendererToScreen(const Transform& t) const {
    const Affine2D map = LocalToScreen(t);
    return IsUiObject(t.gameObject()) ? map * Scaling(unitsPerWorldUnit()) : map;
}

// Empty when the map has no inverse, for example when a scale of zero collapses the object.
std::optional<Vector2> Canvas::ScreenToLocal(const Transform& t, Vector2 screenPoint) const {
    const std::optional<Affine2D> inverse = UiGeometry::Inverse(LocalToScreen(t));
    if (!inverse) return std::nullopt;
    return inverse->Apply(screenPoint);
}

// Finds the nearest active canvas, starting with t's own object, which need not be the root
// canvas.
Canvas* Canvas::Of(const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent()) {
        if (auto* c = p->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

bool Canvas::OwnsSubtree(const Transform& t) const {
    // This test must come first: a canvas with overrideSorting would otherwise reject its own root
    // object and never draw.
    if (&t == &transform()) return true;
    const Canvas* c = t.gameObject().GetComponent<Canvas>();
    if (!c) return true;
    // A disabled canvas hides what is below it; one with its own sorting draws it itself.
    if (!c->enabled()) return false;
    return !c->overrideSorting;
}

void Canvas::Draw(DrawContext& context) {
    if (!isActiveAndEnabled() || !drawsItself()) return;
    UpdateLayout();
    // The walk starts at this canvas, so the effect of groups above it has to be brought in here.
    const Transform* parent = transform().parent();
    DrawNode(context, transform(), parent ? CanvasGroup::At(*parent) : CanvasGroup::State{}, RootMap());
}

// Draws one object and then its children, in the order mask shape, own graphics, clip, renderers,
// children; the clip and mask are popped in reverse. The group state is passed by value, so what
// one child combines into it does not reach its siblings.
void Canvas::DrawNode(DrawContext& context, Transform& t, CanvasGroup::State group, const NodeMap& map) {
    Object& o = t.gameObject();
    if (!o.activeInHierarchy() || !OwnsSubtree(t)) return;
    group = CanvasGroup::Combine(t, group);
    const Affine2D& toScreen = map.toScreen;
    const UiDrawState state{context, toScreen, group.alpha};
    Mask* mask = nullptr;
    RectMask2D* clip = nullptr;
    std::vector<Graphic*> graphics;
    std::vector<Renderer*> renderers;
    for (const auto& c : o.components()) {
        Component* component = c.get();
        if (component->IsDestroyed() || !component->enabled()) continue;
        if (dynamic_cast<RectTransform*>(component)) continue;
        if (auto* g = dynamic_cast<Graphic*>(component)) {
            graphics.push_back(g);
        } else if (auto* r = dynamic_cast<Renderer*>(component)) {
            renderers.push_back(r);
        } else if (auto* m = dynamic_cast<Mask*>(component)) {
            if (!mask) mask = m;
        } else if (auto* rm = dynamic_cast<RectMask2D*>(component)) {
            if (!clip) clip = rm;
        }
    }
    if (mask) {
        context.BeginMask(mask->showMaskGraphic && !graphics.empty());
        // A mask without graphics uses the object's rect as its shape. The corners go through the
        // full map one by one, so a rotated object masks with its rotated outline.
        if (graphics.empty()) {
            const Rect r = RectOf(o);
            const Vector2 p[4] = {toScreen.Apply({r.x, r.y}), toScreen.Apply({r.xMax(), r.y}),
                                  toScreen.Apply({r.xMax(), r.yMax()}), toScreen.Apply({r.x, r.yMax()})};
            context.DrawQuad(nullptr, {DrawVertex{p[0], {0, 0}}, DrawVertex{p[1], {1, 0}},
                                       DrawVertex{p[2], {1, 1}}, DrawVertex{p[3], {0, 1}}});
        }
    }
    for (Graphic* g : graphics) g->Draw(state);
    if (mask) context.EndMaskShape();
    // Pushed after the object's own graphics, so it cuts only the renderers and the children.
    if (clip) context.PushClipRect(UiGeometry::PixelsOf(UiGeometry::Bounds(toScreen, RectOf(o))));
    // Renderers are content, not shape: inside the object's own mask and clip.
    if (!renderers.empty()) DrawRenderers(context, renderers, map, group.alpha);
    // Iterates over a copy, so a change to the child list during drawing does not disturb the
    // loop.
    const std::vector<Transform*> children = t.children();
    for (Transform* child : children) DrawNode(context, *child, group, ChildMap(map, *child));
    if (clip) context.PopClipRect();
    if (mask) context.PopMask();
}

void Canvas::DrawRenderers(DrawContext& context, const std::vector<Renderer*>& renderers, const NodeMap& map,
                           float alpha) {
    if (alpha <= 0.0f) return;
    const Affine2D content = map.ui ? map.toScreen * Scaling(map.unit) : map.toScreen;
    const float pixelsPerWorldUnit = map.ui ? ScaleOf(map.toScreen) * map.unit : map.pixelsPerWorldUnit;
    // A renderer projects its local points through its world matrix; the view undoes that matrix (in
    // the plane) and applies the canvas's map instead.
    const std::optional<Affine2D> worldToLocal =
        UiGeometry::Inverse(UiGeometry::ToAffine(renderers.front()->transform().localToWorldMatrix()));
    if (!worldToLocal) return;  // scaled to nothing
    CameraView view(ToMatrix(content * *worldToLocal), {0, 0, context.width(), context.height()},
                    pixelsPerWorldUnit);
    // Pixel passes that ask where a pixel is in the world get the world as the canvas lays it out.
    const Canvas& root = rootCanvas();
    if (const auto screenToRoot = UiGeometry::Inverse(LocalToScreen(root.transform()))) {
        view.SetPixelToWorld(Affine2D::FromMatrix(root.transform().localToWorldMatrix()) * *screenToRoot);
    }
    // The alpha multiplies the current opacity, so 0.8 with a group alpha of 0.5 draws at 0.4. The
    // old value is put back for whatever is drawn next.
    const float opacity = context.opacity();
    context.SetOpacity(opacity * alpha);
    for (Renderer* r : renderers) r->Draw(context, view);
    context.SetOpacity(opacity);
}

struct Canvas::RaycastWalk {
    Vector2 point;
    std::vector<RaycastResult> hits;  // in draw order
};

// Hits are collected in draw order and appended in reverse, so what is drawn last comes first.
// Results already in the list stay ahead of them.
void Canvas::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    if (!isActiveAndEnabled() || !drawsItself()) return;
    UpdateLayout();
    RaycastWalk walk{screenPoint, {}};
    const Transform* parent = transform().parent();
    RaycastNode(walk, transform(), parent ? CanvasGroup::At(*parent) : CanvasGroup::State{}, true, RootMap());
    results.insert(results.end(), walk.hits.rbegin(), walk.hits.rend());
}

// Follows the same tree, maps and ownership rule as DrawNode, so a point is tested against objects
// where they are drawn. Once inside turns false, it stays false for everything below.
void Canvas::RaycastNode(RaycastWalk& walk, Transform& t, CanvasGroup::State group, bool inside,
                         const NodeMap& map) {
    const Affine2D& toScreen = map.toScreen;
    Object& o = t.gameObject();
    if (!o.activeInHierarchy() || !OwnsSubtree(t)) return;
    group = CanvasGroup::Combine(t, group);
    const std::optional<Affine2D> toLocal = UiGeometry::Inverse(toScreen);
    if (!toLocal) return;  // collapsed to nothing
    const Vector2 local = toLocal->Apply(walk.point);
    // The mask is tested in local space against the object's rect, whatever its graphics draw, and
    // so follows rotation. The rect mask is tested in screen space against the bounds.
    if (EnabledOn<Mask>(o) && !RectOf(o).Contains(local)) inside = false;
    if (EnabledOn<RectMask2D>(o) && !UiGeometry::Bounds(toScreen, RectOf(o)).Contains(walk.point))
        inside = false;
    if (inside && group.blocksRaycasts) {
        for (Graphic* g : o.GetComponents<Graphic>()) {
            if (!g->enabled() || !g->raycastTarget || !g->HitTest(local)) continue;
            walk.hits.push_back({&o, t.TransformPoint({local.x, local.y, 0}), 0.0f});
            // One hit for each object is enough, even when several of its graphics contain the
            // point.
            break;
        }
    }
    const std::vector<Transform*> children = t.children();
    for (Transform* child : children) RaycastNode(walk, *child, group, inside, ChildMap(map, *child));
}

void Canvas::Awake() {
    // Also a canvas switched off from the start keeps the renderers below it from the cameras.
    Engine& engine = gameObject().world().engine();
    // If there is no render module yet, SyncOverlay makes the claim when it registers the overlay.
    if (auto* module = engine.FindModule<RenderModule>()) UIModule::Of(engine).ClaimRenderers(*module);
}

void Canvas::OnEnable() {
    UIModule& ui = UIModule::Of(gameObject().world().engine());
    ui.Add(*this);
    sequence_ = ui.NextSequence();
    UpdateLayout();
    SyncOverlay();
}

void Canvas::OnDisable() {
    DropOverlay();
    // The module may already be gone here, so it is looked up and tested before use.
    if (auto* m = gameObject().world().engine().FindModule<UIModule>()) m->Remove(*this);
}

void Canvas::LateUpdate() {
    // Keeps world positions below the canvas current when the screen changes.
    if (isRootCanvas()) UpdateLayout();
    // Sorting fields and parents can change without notice to the canvas, so the overlay is
    // compared with them again here.
    SyncOverlay();
}

// Keeps exactly one overlay registered while the canvas draws itself and a render module exists,
// and none otherwise. An unchanged module and order leave the registration alone; any change
// removes it and adds a new one, with a fresh sequence number.
void Canvas::SyncOverlay() {
    Engine& engine = gameObject().world().engine();
    RenderModule* module = drawsItself() ? engine.FindModule<RenderModule>() : nullptr;
    if (!module) {
        DropOverlay();
        return;
    }
    const int order = drawOrder();
    if (overlayId_ && overlayModule_ == module && overlayOrder_ == order) return;
    DropOverlay();
    UIModule::Of(engine).ClaimRenderers(*module);
    // The callback holds a plain this pointer, so it checks the life token first and does nothing
    // once the canvas is gone.
    std::weak_ptr<const char> alive = lifeToken();
    overlayModule_ = module;
    overlayOrder_ = order;
    overlayId_ = module->AddOverlay(order, [this, alive](DrawContext& context) {
        if (!alive.expired()) Draw(context);
    });
    sequence_ = UIModule::Of(engine).NextSequence();
}

// An id of 0 means no overlay, so calling this again does nothing.
void Canvas::DropOverlay() {
    if (overlayModule_ && overlayId_) overlayModule_->RemoveOverlay(overlayId_);
    overlayModule_ = nullptr;
    overlayId_ = 0;
}

}  // namespace engine
