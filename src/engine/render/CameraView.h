#pragma once

#include <optional>

#include "engine/math/Affine2D.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"
#include "engine/render/RectInt.h"

namespace engine {

class Camera;

// One camera's view of the world onto a draw target of a given size: its viewport in target pixels
// (origin bottom-left) and the projection from world points to target pixels. The projection is the
// camera's own, with the aspect of the viewport on that target. A view can also be a plain affine map
// without a camera (how a UI canvas draws the world renderers inside it).
class CameraView {
public:
    CameraView(const Camera& camera, int targetWidth, int targetHeight);
    // The camera drawn into the given rectangle of target pixels instead of its own viewport.
    CameraView(const Camera& camera, Rect viewportPixels);
    /// A flat view: world points go to target pixels through `worldToPixels` (an affine map; z is
    /// dropped), the viewport is `viewport`, sizes in world units (particles) are drawn at
    /// `pixelsPerUnit`, every layer is seen and depth is z.
    CameraView(const Matrix4x4& worldToPixels, RectInt viewport, float pixelsPerUnit);

    /// The camera seen through; null for a flat view.
    const Camera* camera() const { return camera_; }
    RectInt viewport() const { return viewport_; }
    const Matrix4x4& viewProjection() const { return viewProjection_; }
    bool orthographic() const { return orthographic_; }
    int cullingMask() const { return cullingMask_; }
    // Pixels per world unit at the focus (orthographic: exact; perspective: at one unit of depth).
    float pixelsPerUnit() const { return pixelsPerUnit_; }

    // Maps an object's local points to target pixels.
    class Projector {
    public:
        // False when the point is behind the camera (perspective).
        bool Project(Vector3 local, Vector2& out) const;
        const Matrix4x4& matrix() const { return m_; }

    private:
        friend class CameraView;
        Matrix4x4 m_;
        Rect viewport_;
        bool toPixels_ = false;  // m_ gives target pixels already
    };
    Projector For(const Matrix4x4& localToWorld) const;
    bool Project(Vector3 world, Vector2& out) const;

    /// Target pixels back to the world points of an object's local plane z = 0 that are drawn there
    // (exact for orthographic and flat views; identity when the plane is seen edge on).
    // A flat view whose drawing does not follow the transforms (a canvas) can say instead where its
    // pixels are in the world; every object then gets that map.
    Affine2D PixelToWorldPlane(const Matrix4x4& localToWorld) const;
    /// Sets the map PixelToWorldPlane gives for every object.
    void SetPixelToWorld(const Affine2D& map) { pixelToWorld_ = map; }

    // Distance in front of the camera along its view direction.
    float Depth(Vector3 world) const;
    // False when the box lies wholly outside the view.
    bool Visible(const Bounds& bounds) const;

private:
    void Setup(Rect viewportPixels, RectInt visible);

    const Camera* camera_ = nullptr;
    RectInt viewport_;
    Rect viewportF_;
    Matrix4x4 worldToCamera_;
    Matrix4x4 viewProjection_;
    Matrix4x4 worldToPixels_;  // a flat view's map
    bool flat_ = false;
    std::optional<Affine2D> pixelToWorld_;
    bool orthographic_;
    int cullingMask_;
    float pixelsPerUnit_;
};

}  // namespace engine
