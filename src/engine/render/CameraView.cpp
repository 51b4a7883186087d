/*
 * Maps world points to target pixels, either through a camera's projection or through a plain
 * affine map without a camera. The constructors settle viewport and matrices up front; For then
 * folds an object's matrix into the view's matrix once, so a point costs a single matrix product.
 * Camera views pass through clip space and are scaled to the unrounded viewport. Flat views reach
 * pixels directly and keep a clip matrix beside that map, which Visible tests against.
 */
#include "engine/render/CameraView.h"

#include <algorithm>
#include <cmath>

#include "engine/view/Camera.h"

namespace engine {

namespace {
// Points with a smaller clip w are refused, which keeps Project from dividing by zero or mirroring
// points that lie behind the camera.
constexpr float kMinW = 1e-4f;
}

CameraView::CameraView(const Camera& camera, int targetWidth, int targetHeight)
    : camera_(&camera), orthographic_(camera.orthographic), cullingMask_(camera.cullingMask) {
    const float tw = static_cast<float>(targetWidth), th = static_cast<float>(targetHeight);
    const Rect r = camera.rect;
    const float x0 = std::clamp(r.x, 0.0f, 1.0f) * tw, y0 = std::clamp(r.y, 0.0f, 1.0f) * th;
    const float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f) * tw,
                y1 = std::clamp(r.y + r.height, 0.0f, 1.0f) * th;
    RectInt visible{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
    // The size comes from the two rounded edges, not from a rounded width, so that neighbouring
    // viewports meet without a gap: on a target 101 wide split at 0.5, both round the shared edge
    // 50.5 to 51 and get 51 and 50 pixels.
    visible.width = std::max(0, static_cast<int>(std::lround(x1)) - visible.x);
    visible.height = std::max(0, static_cast<int>(std::lround(y1)) - visible.y);
    // The full rectangle, even where it leaves the target; drawing is clipped to the visible part.
    Setup({r.x * tw, r.y * th, r.width * tw, r.height * th}, visible);
}

CameraView::CameraView(const Camera& camera, Rect viewportPixels)
    : camera_(&camera), orthographic_(camera.orthographic), cullingMask_(camera.cullingMask) {
    RectInt visible{static_cast<int>(std::lround(viewportPixels.x)),
                    static_cast<int>(std::lround(viewportPixels.y)),
                    static_cast<int>(std::lround(viewportPixels.width)),
                    static_cast<int>(std::lround(viewportPixels.height))};
    Setup(viewportPixels, visible);
}

CameraView::CameraView(const Matrix4x4& worldToPixels, RectInt viewport, float pixelsPerUnit)
    : viewport_(viewport),
      viewportF_{static_cast<float>(viewport.x), static_cast<float>(viewport.y),
                 static_cast<float>(viewport.width), static_cast<float>(viewport.height)},
      worldToPixels_(worldToPixels),
      flat_(true),
      orthographic_(true),
      cullingMask_(-1),
      pixelsPerUnit_(pixelsPerUnit) {
    worldToPixels_.at(2, 0) = worldToPixels_.at(2, 1) = worldToPixels_.at(2, 2) = worldToPixels_.at(2, 3) = 0;
    // With 0 0 0 1 as the last row, w stays 1 for affine object matrices and the division in
    // Project changes nothing.
    worldToPixels_.at(3, 0) = worldToPixels_.at(3, 1) = worldToPixels_.at(3, 2) = 0;
    worldToPixels_.at(3, 3) = 1;
    worldToCamera_.at(2, 2) = -1;  // so that depth is z, as in front of a camera looking along +z
    // Clip space of the viewport, for Visible.
    Matrix4x4 toClip;
    // An empty viewport counts as size 1 here, which keeps the divisions below finite.
    const float w = viewportF_.width > 0 ? viewportF_.width : 1.0f;
    const float h = viewportF_.height > 0 ? viewportF_.height : 1.0f;
    toClip.at(0, 0) = 2.0f / w;
    // Puts the viewport's left edge at -1 and its right edge at 1: with x 100 and width 200, pixel
    // 100 gives 1 - 1 - 1 = -1 and pixel 300 gives 3 - 1 - 1 = 1.
    toClip.at(0, 3) = -1.0f - 2.0f * viewportF_.x / w;
    toClip.at(1, 1) = 2.0f / h;
    toClip.at(1, 3) = -1.0f - 2.0f * viewportF_.y / h;
    viewProjection_ = toClip * worldToPixels_;
}

// Reads camera_ and orthographic_, so both must be set before the call. Aspect and scale follow
// the unrounded rectangle.
void CameraView::Setup(Rect viewportPixels, RectInt visible) {
    viewportF_ = viewportPixels;
    viewport_ = visible;
    const Camera& camera = *camera_;
    const float aspect = viewportF_.height > 0 ? viewportF_.width / viewportF_.height : 1.0f;
    Matrix4x4 projection;
    if (orthographic_) {
        const float h = camera.orthographicSize, w = h * aspect;
        projection = Matrix4x4::Ortho(-w, w, -h, h, camera.nearClipPlane, camera.farClipPlane);
        // The view is 2 * h units tall: size 5 in a viewport 600 pixels high gives 60 pixels per
        // unit.
        pixelsPerUnit_ = h > 0 ? viewportF_.height / (2.0f * h) : 0.0f;
    } else {
        projection =
            Matrix4x4::Perspective(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane);
        // Degrees are halved and turned into radians in one step. At 90 degrees the tangent is 1,
        // so a viewport 600 pixels high has 300 pixels per unit at depth 1.
        const float t = std::tan(camera.fieldOfView * 3.14159265358979f / 360.0f);
        pixelsPerUnit_ = t > 0 ? viewportF_.height / (2.0f * t) : 0.0f;
    }
    worldToCamera_ = camera.worldToCameraMatrix();
    viewProjection_ = projection * worldToCamera_;
}

CameraView::Projector CameraView::For(const Matrix4x4& localToWorld) const {
    Projector p;
    p.m_ = (flat_ ? worldToPixels_ : viewProjection_) * localToWorld;
    p.viewport_ = viewportF_;
    p.toPixels_ = flat_;
    return p;
}

// On false, out is left untouched. There is no test against the viewport, so a point beside it
// still gives a pixel.
bool CameraView::Projector::Project(Vector3 l, Vector2& out) const {
    const Matrix4x4& m = m_;
    const float x = m.at(0, 0) * l.x + m.at(0, 1) * l.y + m.at(0, 2) * l.z + m.at(0, 3);
    const float y = m.at(1, 0) * l.x + m.at(1, 1) * l.y + m.at(1, 2) * l.z + m.at(1, 3);
    const float w = m.at(3, 0) * l.x + m.at(3, 1) * l.y + m.at(3, 2) * l.z + m.at(3, 3);
    if (w < kMinW) return false;
    if (toPixels_) {
        out = {x / w, y / w};
        return true;
    }
    out = {viewport_.x + (x / w + 1.0f) * 0.5f * viewport_.width,
           viewport_.y + (y / w + 1.0f) * 0.5f * viewport_.height};
    return true;
}

bool CameraView::Project(Vector3 world, Vector2& out) const {
    return For(Matrix4x4::Identity()).Project(world, out);
}

float CameraView::Depth(Vector3 world) const {
    return -worldToCamera_.MultiplyPoint3x4(world).z;
}

// Errs towards true: a box near a corner of the view can pass though no part of it shows.
// Comparing with w instead of dividing by it keeps corners behind the camera usable.
bool CameraView::Visible(const Bounds& b) const {
    const Vector3 lo = b.min(), hi = b.max();
    const Matrix4x4& m = viewProjection_;
    // Outside when every corner is beyond the same clip plane.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 takes hi.x, lo.y and hi.z.
        const Vector3 p{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        float c[4];
        for (int row = 0; row < 4; ++row) {
            c[row] = m.at(row, 0) * p.x + m.at(row, 1) * p.y + m.at(row, 2) * p.z + m.at(row, 3);
        }
        outside[0] += c[0] < -c[3];
        outside[1] += c[0] > c[3];
        outside[2] += c[1] < -c[3];
        outside[3] += c[1] > c[3];
        outside[4] += c[2] < -c[3];
        outside[5] += c[2] > c[3];
    }
    return std::none_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; });
}

Affine2D CameraView::PixelToWorldPlane(const Matrix4x4& localToWorld) const {
    // Pixels back to the object's local plane through where the view puts three local points, then on
    // to the world through the object's own matrix (a canvas draws local points by its own map).
    if (pixelToWorld_) return *pixelToWorld_;
    const Projector projector = For(localToWorld);
    Vector2 o, x, y;
    if (!projector.Project({0, 0, 0}, o) || !projector.Project({1, 0, 0}, x) || !projector.Project({0, 1, 0}, y))
        return {};
    const float a = x.x - o.x, b = x.y - o.y, c = y.x - o.x, d = y.y - o.y;
    const float det = a * d - b * c;
    // The determinant is zero when both pixel steps lie on one line, and then there is no inverse.
    if (det == 0 || !std::isfinite(det)) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation sends pixel o back to local 0: with o.x 100 and 60 pixels per unit along x,
    // ia is 1/60 and the offset -100/60, so pixel 160 gives local x 1.
    const Affine2D pixelToLocal{ia, ib, ic, id, -(ia * o.x + ic * o.y), -(ib * o.x + id * o.y)};
    return Affine2D::FromMatrix(localToWorld) * pixelToLocal;
}

}  // namespace engine
