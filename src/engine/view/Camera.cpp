/*
 * Maps points between world, viewport and screen, and keeps the engine's list of enabled cameras
 * up to date. World points go through worldToCameraMatrix and projectionMatrix to the viewport,
 * and pixelRect then scales them to pixels. The way back undoes these steps in the opposite order,
 * and ScreenPointToRay builds on it. In both directions z is the distance in front of the camera,
 * not a projected depth. The matrices are worked out anew on each call, so they follow the current
 * fields, transform and screen size.
 */
#include "engine/view/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/view/CameraList.h"
#include "engine/view/ScreenState.h"

namespace engine {

RV_REGISTER_TYPE(Camera)

void Camera::Describe(TypeBuilder<Camera>& b) {
    b.Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("rect", &Camera::rect)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask);
}

Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    // Goes by enabling order; `depth` plays no part.
    for (Camera* c : e->cameras().enabled) {
        if (c->gameObject().CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    // Gives the returned reference something to refer to when there is no current engine.
    static const std::vector<Camera*> none;
    Engine* e = Engine::Current();
    return e ? e->cameras().enabled : none;
}

void Camera::OnEnable() { gameObject().world().engine().cameras().enabled.push_back(this); }

// Has to undo OnEnable, as the list holds raw pointers.
void Camera::OnDisable() { std::erase(gameObject().world().engine().cameras().enabled, this); }

Rect Camera::pixelRect() const {
    const ScreenState& s = Engine::Get().screen();
    float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // Falls back to 1 for a viewport without height instead of dividing by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Camera space looks down -z: flip z of the inverse camera pose.
    Matrix4x4 flip;
    flip.at(2, 2) = -1.0f;
    // Unit scale keeps the object's own scale out of the view.
    Matrix4x4 pose = Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::One());
    return flip * pose.Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize;
        // With a full viewport on a 720 by 1280 screen, size 6.4 gives a half width of 6.4 *
        // 0.5625 = 3.6.
        float w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 cam = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector3 ndc = projectionMatrix().MultiplyPoint(cam);
    // The range -1..1 becomes 0..1, so 0.5 gives 0.75; z is negated because points ahead have a
    // negative camera z.
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, -cam.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    float nx = viewport.x * 2.0f - 1.0f;
    float ny = viewport.y * 2.0f - 1.0f;
    Vector3 cam;
    if (orthographic) {
        float h = orthographicSize;
        float w = h * aspect();
        cam = {nx * w, ny * h, -viewport.z};
    } else {
        // Dividing by 360 rather than 180 takes half the angle: 60 degrees gives tan 30, about
        // 0.577, the half height of the view at distance 1.
        float t = std::tan(fieldOfView * 3.14159265358979f / 360.0f);
        cam = {nx * t * aspect() * viewport.z, ny * t * viewport.z, -viewport.z};
    }
    return worldToCameraMatrix().Inverse().MultiplyPoint3x4(cam);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Rect r = pixelRect();
    // An axis without size gives 0 instead of a division by zero.
    Vector3 v{r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0, screen.z};
    return ViewportToWorldPoint(v);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Vector3 nearP = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    // The same pixel one unit deeper; the difference gives the direction in both projections, and
    // the ray starts on the near plane.
    Vector3 farP = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
    return {nearP, (farP - nearP).Normalized()};
}

}  // namespace engine
