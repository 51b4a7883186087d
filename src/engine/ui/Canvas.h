#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Affine2D.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

class Camera;
class DrawContext;
class Object;
class RenderModule;
class Renderer;
class Transform;

// The root of a UI: lays out the RectTransforms below it on the screen and draws its graphics in
// hierarchy order (depth first, later siblings on top) as a render-module overlay.
//
// Modes: screen-space overlay (over everything, drawn at `sortingOrder`), and screen-space camera
// (the camera's viewport, placed `planeDistance` in front of it in the world). A camera canvas is
// drawn over the world as an overlay below every overlay canvas: its order is
// kCameraCanvasOrder + camera depth × 1000 + sortingOrder. A canvas below another one is part of it
// unless it has `overrideSorting`, which gives it its own overlay at its own `sortingOrder`.
//
// Scaling: "scale with screen size" makes the canvas `referenceResolution` units big, matching the
// screen's width (matchWidthOrHeight 0) or height (1) or a blend in between (a logarithmic blend of the
// two scales); "constant pixel size" uses `scaleFactor`. The root object's rectangle is the canvas
// area, centred on the root object; for an overlay the root object sits at the screen's centre with
// one unit a canvas unit, so world positions below it are screen pixels.
// World renderers inside a canvas (sprites, skeletons, meshes, particles, lines, texts of the world)
// are the canvas's: it draws every enabled one below it in hierarchy order among its graphics (an
// object's renderers after its own graphics, before its children), inside the clips and masks above
// them and faded by the canvas groups above them, and the cameras never draw them (a switched-off
// canvas hides them with its graphics). Sorting layers and orders, culling masks and sprite masks do
// not apply inside a canvas. Units: a UI object (one with a RectTransform, or a canvas) measures in
// canvas units; every other object below one, and everything a renderer draws, measures in world
// units, and one world unit is `referencePixelsPerUnit` canvas units (100: a sprite drawn by a
// SpriteRenderer at scale 1 is as big as an Image of it at its native size, and a world object looks
// as it does under a camera of 100 pixels to the unit, times the canvas scale). So a world prefab
// placed below a RectTransform keeps its shape. Transforms know nothing of this: the world position
// of an object inside a canvas is not where it is drawn; LocalToScreen is. World-space points of a
// renderer (world-space lines and particles) are taken into the renderer's object as the transforms
// place them and drawn from there, so they follow the object; simulate particles in local space inside
// a canvas. Particle sizes are drawn at the pixels per world unit of the UI object that the renderer's
// world objects hang from.
// Serialized: "renderMode" (0 overlay, 1 camera), "worldCamera", "planeDistance", "sortingOrder",
// "overrideSorting", "uiScaleMode" (0 constant pixel size, 1 scale with screen size),
// "referenceResolution", "matchWidthOrHeight", "scaleFactor", "referencePixelsPerUnit".
class Canvas : public Component {
    RV_COMPONENT(Canvas, Component)
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    static constexpr int kCameraCanvasOrder = -1000000;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    bool overrideSorting = false;
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;
    float referencePixelsPerUnit = 100.0f;

    // No enabled canvas above this one.
    bool isRootCanvas() const;
    Canvas& rootCanvas();
    const Canvas& rootCanvas() const;
    // A root canvas, or one with overrideSorting: drawn as its own overlay.
    bool drawsItself() const;
    // The overlay order it is drawn at (and raycast by, highest first).
    int drawOrder() const;
    // The camera of a camera canvas; null for an overlay (or a camera canvas without a camera).
    Camera* camera() const;

    // Target pixels per canvas unit, and the screen area of the root canvas.
    float currentScale() const;
    Rect pixelRect() const;
    // Canvas units of the root canvas.
    Vector2 size() const { return pixelRect().size() / currentScale(); }

    /// Canvas units per world unit: the root canvas's referencePixelsPerUnit (100 when not above 0).
    float unitsPerWorldUnit() const;
    /// Whether an object measures in canvas units (it has a RectTransform or a canvas) rather than in
    /// world units.
    static bool IsUiObject(const Object& o);

    // Lays out the root canvas and everything below it (draws and raycasts do it first).
    void UpdateLayout();
    // Maps `t`'s local space (an object in this canvas) to screen pixels, and back (nothing when `t` is
    // scaled to nothing).
    Affine2D LocalToScreen(const Transform& t) const;
    /// Maps what a renderer on `t` draws (world units in `t`'s space) to screen pixels.
    Affine2D RendererToScreen(const Transform& t) const;
    std::optional<Vector2> ScreenToLocal(const Transform& t, Vector2 screenPoint) const;
    // The nearest enabled canvas at or above `t`; null outside a canvas.
    static Canvas* Of(const Transform& t);

    // Draws the canvas (when it draws itself) and the objects below it.
    void Draw(DrawContext& context);
    // The raycast targets under a screen point, frontmost first.
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results);

    // Draw-order sequence among canvases of the same order (later is on top).
    std::uint64_t sequence() const { return sequence_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct RaycastWalk;
    // Where an object's local space goes on the screen, and in which units it measures.
    struct NodeMap {
        Affine2D toScreen;
        bool ui = true;
        float unit = 100.0f;                // canvas units per world unit
        float pixelsPerWorldUnit = 100.0f;  // of a world object: at the UI object it hangs from
    };
    NodeMap RootMap() const;
    static NodeMap ChildMap(const NodeMap& parent, const Transform& child);
    void SyncOverlay();
    void DropOverlay();
    void DrawNode(DrawContext& context, Transform& t, CanvasGroup::State group, const NodeMap& map);
    void DrawRenderers(DrawContext& context, const std::vector<Renderer*>& renderers, const NodeMap& map,
                       float alpha);
    void RaycastNode(RaycastWalk& walk, Transform& t, CanvasGroup::State group, bool inside,
                     const NodeMap& map);
    bool OwnsSubtree(const Transform& t) const;

    RenderModule* overlayModule_ = nullptr;
    int overlayId_ = 0;
    int overlayOrder_ = 0;
    std::uint64_t sequence_ = 0;
};

}  // namespace engine
