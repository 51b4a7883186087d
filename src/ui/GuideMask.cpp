/*
 * Keeps a cover's rectangular hole aligned with a target that may live on another canvas, by going
 * from the target's local space to the screen and from there into the mask's local space.
 * LateUpdate and SetTarget both go through RefreshView, which hands the result to SetHole; drawing
 * and mesh building read only the two stored corners. Two zero corners stand for "no hole". Hit
 * testing ignores those corners and asks the target's rectangle directly. The intro routine
 * animates the target's size and the cover's colour, and the hole follows through the per-frame
 * refresh.
 */
#include "ui/GuideMask.h"

#include <algorithm>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Affine2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"

namespace rv {

RV_REGISTER_TYPE(GuideMask)

void GuideMask::Describe(engine::TypeBuilder<GuideMask>& b) {
    b.Field("_target", &GuideMask::_target)
        .Field("_expand", &GuideMask::_expand)
        .Field("_lerpFactor", &GuideMask::_lerpFactor)
        .Field("_lerpDuration", &GuideMask::_lerpDuration)
        .Field("_targetSize", &GuideMask::_targetSize)
        .Field("_blockClick", &GuideMask::_blockClick);
}

namespace {

constexpr engine::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr engine::Color kCover{0.0f, 0.0f, 0.0f, GuideMask::kCoverAlpha};

// The rectangle of `rect` on the screen, laid out as it stands.
std::optional<engine::Rect> ScreenRectOf(engine::RectTransform& rect) {
    // A rectangle under no canvas has no screen position, so the caller gets nullopt and keeps the
    // hole it had.
    engine::Canvas* canvas = engine::Canvas::Of(rect.transform());
    if (!canvas) return std::nullopt;
    const engine::Affine2D map = canvas->LocalToScreen(rect.transform());
    return engine::UiGeometry::Bounds(map, rect.rect());
}

}  // namespace

void GuideMask::Awake() {
    engine::Graphic::Awake();
    _cacheTrans = &rectTransform();
    if (engine::RectTransform* target = _target.get()) _lastSizeDelta = target->sizeDelta();
}

// Arms the refresh first, since RefreshView returns at once without the flag. The hole is then
// right immediately instead of at the next LateUpdate; a null target removes it.
void GuideMask::SetTarget(engine::RectTransform* target) {
    _canRefresh = true;
    _target = target;
    RefreshView();
}

void GuideMask::LateUpdate() {
    engine::RectTransform* target = _target.get();
    if (!target) return;
    // The hole is worked out again every frame: a target laid out anew by a parent that moved has no
    // changed flag of its own, and an unchanged hole is not rebuilt (SetHole compares).
    target->transform().hasChanged = false;
    _lastSizeDelta = target->sizeDelta();
    _canRefresh = true;
    RefreshView();
}

void GuideMask::RefreshView() {
    if (!_canRefresh) return;
    _canRefresh = false;
    engine::RectTransform* target = _target.get();
    if (!target) {
        SetHole({}, {});
        return;
    }
    engine::Canvas* own = canvas();
    if (!own) return;
    own->UpdateLayout();
    // The target can sit under a different canvas, and both layouts have to be current before
    // positions are converted between them.
    if (engine::Canvas* other = engine::Canvas::Of(target->transform()); other && other != own) other->UpdateLayout();
    const std::optional<engine::Rect> screen = ScreenRectOf(*target);
    if (!screen) return;
    // Two opposite corners are converted, then sorted by min and max below, so the hole stays well
    // formed even if the conversion swaps their order.
    const auto a = own->ScreenToLocal(transform(), {screen->x, screen->y});
    const auto b = own->ScreenToLocal(transform(), {screen->xMax(), screen->yMax()});
    if (!a || !b) return;
    // `_expand` is the growth of the whole width and height, half on each side: with 24, a hole
    // from -50 to 50 becomes -62 to 62.
    const float half = _expand / 2.0f;
    const engine::Vector3 min{std::min(a->x, b->x) - half, std::min(a->y, b->y) - half, 0.0f};
    const engine::Vector3 max{std::max(a->x, b->x) + half, std::max(a->y, b->y) + half, 0.0f};
    SetHole(min, max);
}

void GuideMask::SetHole(engine::Vector3 min, engine::Vector3 max) {
    // The comparison is exact, so the counter rises only when a corner really changes.
    if (min == _targetMin && max == _targetMax) return;
    _targetMin = min;
    _targetMax = max;
    ++rebuilds_;
}

GuideMask::Mesh GuideMask::BuildMesh() const {
    const engine::Rect r = rect();
    Mesh mesh;
    const engine::Vector2 tl{r.x, r.yMax()}, tr{r.xMax(), r.yMax()}, br{r.xMax(), r.y}, bl{r.x, r.y};
    mesh.vertices = {tl, tr, br, bl};
    if (_targetMin == engine::Vector3{} && _targetMax == engine::Vector3{}) {
        mesh.triangles = {{0, 1, 2}, {2, 3, 0}};
        return mesh;
    }
    mesh.vertices.push_back({_targetMin.x, _targetMax.y});
    mesh.vertices.push_back({_targetMax.x, _targetMax.y});
    mesh.vertices.push_back({_targetMax.x, _targetMin.y});
    mesh.vertices.push_back({_targetMin.x, _targetMin.y});
    // Vertices 0 to 3 are the outer corners and 4 to 7 the hole's. Each pair of triangles fills
    // one side of the frame: top, right, bottom, left. Changing the order in which vertices are
    // pushed breaks these indices.
    mesh.triangles = {{4, 0, 1}, {4, 1, 5}, {5, 1, 2}, {5, 2, 6}, {6, 2, 3}, {6, 3, 7}, {7, 3, 0}, {7, 0, 4}};
    return mesh;
}

void GuideMask::Draw(const engine::UiDrawState& state) {
    const engine::Rect r = rect();
    const engine::Color colour = DrawColor(state);
    if (colour.a <= 0.0f) return;
    if (_targetMin == engine::Vector3{} && _targetMax == engine::Vector3{}) {
        DrawRect(state, nullptr, r, {0, 0, 1, 1}, colour);
        return;
    }
    // The frame between the outer rectangle and the hole; the part of a hole past the edge is
    // outside anyway.
    const float x0 = std::clamp(_targetMin.x, r.x, r.xMax()), x1 = std::clamp(_targetMax.x, r.x, r.xMax());
    const float y0 = std::clamp(_targetMin.y, r.y, r.yMax()), y1 = std::clamp(_targetMax.y, r.y, r.yMax());
    // With the even-odd rule a point inside both contours is left unfilled, which makes the hole.
    // A hole lying wholly outside was clamped to zero area, so the cover stays whole.
    const std::vector<std::vector<engine::Vector2>> contours = {
        {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}},
        {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}},
    };
    DrawShape(state, nullptr, contours, engine::FillRule::EvenOdd, r, {0, 0, 1, 1}, colour);
}

// True means the cover catches the pointer. The test uses the target's own rectangle, so the
// `_expand` margin looks open but still catches taps. A point that cannot be converted is caught
// as well.
bool GuideMask::IsRaycastLocationValid(engine::Vector2 screenPoint) const {
    engine::RectTransform* target = _target.get();
    if (_blockClick || !target) return true;
    engine::Canvas* canvas = engine::Canvas::Of(target->transform());
    if (!canvas) return true;
    const auto local = canvas->ScreenToLocal(target->transform(), screenPoint);
    return !(local && target->rect().Contains(*local));
}

bool GuideMask::HitTest(engine::Vector2 local) const {
    if (!engine::Graphic::HitTest(local)) return false;
    engine::Canvas* own = canvas();
    if (!own) return true;
    // The local point is taken back to the screen because the target may belong to another canvas.
    return IsRaycastLocationValid(own->LocalToScreen(transform()).Apply(local));
}

void GuideMask::SetLerpSize(engine::Vector2 targetSize, float expand, bool blockClick,
                            std::function<void(GuideMask&)> onLerpOver) {
    _targetSize = targetSize;
    _blockClick = blockClick;
    // Applies the large starting size right away; with factor 15, a 200 by 80 target starts at
    // 3000 by 1200.
    if (engine::RectTransform* target = _target.get()) target->SetSizeDelta(targetSize * static_cast<float>(_lerpFactor));
    _expand = expand;
    if (lerp_) StopCoroutine(lerp_);
    lerp_ = StartCoroutine(LerpRefreshSize(targetSize, std::move(onLerpOver)));
}

void GuideMask::SetTriggerEnabled(bool enabled) {
    if (auto* trigger = gameObject().GetComponent<engine::EventTrigger>()) trigger->SetEnabled(enabled);
}

engine::Routine GuideMask::LerpRefreshSize(engine::Vector2 endSize, std::function<void(GuideMask&)> onLerpOver) {
    // A restarted intro keeps the click rule its caller gave, not the one the stopped intro set.
    const bool kept = _blockClick;
    _blockClick = true;
    SetTriggerEnabled(false);
    const engine::Vector2 startSize = endSize * static_cast<float>(_lerpFactor);
    float elapsed = 0.0f;
    // A duration of zero or less skips the loop and goes straight to the final state. With a
    // duration of 1, half a second in gives t = 0.5, so a 200 wide target is 1600 wide and the
    // cover's alpha is 0.35.
    while (elapsed < _lerpDuration) {
        const float t = _lerpDuration > 0.0f ? std::clamp(elapsed / _lerpDuration, 0.0f, 1.0f) : 1.0f;
        if (engine::RectTransform* target = _target.get()) target->SetSizeDelta(engine::Vector2::Lerp(startSize, endSize, t));
        color = engine::Color::Lerp(kClear, kCover, t);
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    if (engine::RectTransform* target = _target.get()) target->SetSizeDelta(endSize);
    color = kCover;
    _blockClick = kept;
    SetTriggerEnabled(true);
    // Called last, so the callback finds the final size, colour and click rule in place.
    if (onLerpOver) onLerpOver(*this);
}

}  // namespace rv
