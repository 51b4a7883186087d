/*
 * Moves a content rectangle under a view by dragging, gliding and springing back. A drag notes
 * where the pointer and the content started, and later drag events place the content from those
 * two points. LateUpdate samples the content's speed while dragging and, once released, uses it to
 * glide or to spring back to an edge. Both paths, and SetNormalizedPosition, ask for a move
 * through SetContentPosition, which holds disabled axes still and raises the event.
 * CalculateOffset supplies the edge correction for dragging and gliding alike.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputState.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

RV_REGISTER_TYPE(ScrollRect)

void ScrollRect::Describe(TypeBuilder<ScrollRect>& b) {
    b.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
}

namespace {

// How far a pull of `over` past an edge moves the content: less and less as it grows.
float RubberDelta(float over, float viewSize) {
    // Guards the division below; a view without size gives no pull.
    if (viewSize <= 0) return 0;
    // The result keeps the sign of `over` and stays below viewSize in magnitude. With a view of
    // 200, a pull of 100 gives about 43 and a pull of 400 about 105.
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target`, reaching it in about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // No overshoot.
    if ((target - current > 0) == (out > target)) {
        // Reached when the step passed the target from either side. Snapping there with no speed
        // left ends the spring instead of letting it swing back.
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

// Null when neither the viewport nor this object has a RectTransform, so callers check the result.
RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

Rect ScrollRect::viewBounds() const {
    const RectTransform* v = View();
    return v ? v->rect() : Rect{};
}

// Goes through world space, so the content need not be a direct child of the view. Empty when
// either rectangle is missing.
Rect ScrollRect::contentBounds() const {
    const RectTransform* v = View();
    const RectTransform* c = content.get();
    if (!v || !c) return {};
    const Matrix4x4 m = v->transform().worldToLocalMatrix() * c->transform().localToWorldMatrix();
    return UiGeometry::Bounds(UiGeometry::ToAffine(m), c->rect());
}

// Empty when there is no view or no canvas above it, or when the canvas cannot map the point; drag
// handlers then leave the content where it is.
std::optional<Vector2> ScrollRect::PointerInView(Vector2 screenPoint) const {
    const RectTransform* v = View();
    Canvas* canvas = v ? Canvas::Of(v->transform()) : nullptr;
    if (!canvas) return std::nullopt;
    return canvas->ScreenToLocal(v->transform(), screenPoint);
}

// `delta` is a trial move that has not been applied. With a view of 0..100 and content at
// -50..150, a delta of 70 puts the left edge at 20, so the offset is -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    const Rect view = viewBounds();
    Rect bounds = contentBounds();
    // A content smaller than the view stays where its pivot puts it.
    const Vector2 pivot = content->pivot();
    // Pads the box to the view's size, sharing the gap out by the pivot. For a view of 100,
    // content of 60 and pivot 0.5, the box grows 20 to each side, so centred content needs no
    // correction.
    if (bounds.width < view.width) {
        const float excess = view.width - bounds.width;
        bounds.x -= excess * pivot.x;
        bounds.width = view.width;
    }
    if (bounds.height < view.height) {
        const float excess = view.height - bounds.height;
        bounds.y -= excess * pivot.y;
        bounds.height = view.height;
    }
    // The box is now at least as wide as the view, so correcting one edge cannot uncover the other
    // and a single branch is enough. A disabled axis reports 0 and so never starts a spring.
    if (horizontal) {
        const float lo = bounds.x + delta.x, hi = bounds.xMax() + delta.x;
        if (lo > view.x) {
            offset.x = view.x - lo;
        } else if (hi < view.xMax()) {
            offset.x = view.xMax() - hi;
        }
    }
    if (vertical) {
        const float lo = bounds.y + delta.y, hi = bounds.yMax() + delta.y;
        if (lo > view.y) {
            offset.y = view.y - lo;
        } else if (hi < view.yMax()) {
            offset.y = view.yMax() - hi;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // An unchanged position raises no event, so holding the content against an edge stays silent.
    if (position == current) return;
    c->SetAnchoredPosition(position);
    onValueChanged.Raise(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content || !isActiveAndEnabled()) return;
    // From where the press began, so the content stays under the finger.
    auto p = PointerInView(e.pressPosition);
    // dragging_ stays false here, which makes OnDrag ignore the rest of this gesture.
    if (!p) return;
    pointerStart_ = *p;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    auto p = PointerInView(e.position);
    if (!p) return;
    // Measured from the start of the drag rather than added up per event, so edge corrections do
    // not accumulate.
    Vector2 position = contentStart_ + (*p - pointerStart_);
    // CalculateOffset works from the content's present box, so it needs the move relative to the
    // present position, not to the drag's start.
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Rect view = viewBounds();
        // Adding the offset put the content exactly at the edge; this gives back a damped part of
        // the pull. Pulled 100 past the left edge of a view 200 wide, the offset is -100 and the
        // content rests about 43 past the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // velocity_ is kept, as LateUpdate glides on from it.
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    Engine& engine = gameObject().world().engine();
    const float dt = engine.time().unscaledDeltaTime;
    // A press on the view stops a glide. Watched here rather than as a pointer-down handler, which would
    // take presses (and so clicks) from click-only handlers in the content.
    for (const Touch& t : engine.input().touches()) {
        if (t.phase != TouchPhase::Began) continue;
        const PointerEventData* p = engine.events().pointer(t.fingerId);
        Object* hit = p ? p->pointerCurrentRaycast.object : nullptr;
        // Runs before the movement step below, so the glide stops in the same frame as the press.
        if (hit && hit->transform().IsChildOf(transform())) velocity_ = {};
    }
    const Vector2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        float* pos[2] = {&position.x, &position.y};
        float* vel[2] = {&velocity_.x, &velocity_.y};
        const float off[2] = {offset.x, offset.y};
        for (int axis = 0; axis < 2; ++axis) {
            // Each axis chooses for itself: one can spring back to its edge while the other still
            // glides.
            if (movementType == MovementType::Elastic && off[axis] != 0) {
                *pos[axis] = SmoothDamp(*pos[axis], *pos[axis] + off[axis], *vel[axis], elasticity, dt);
                if (std::fabs(*vel[axis]) < 1) *vel[axis] = 0;
            } else if (inertia) {
                *vel[axis] *= std::pow(decelerationRate, dt);
                // Decay alone only approaches zero; without this cut-off the content would creep
                // on and keep raising events.
                if (std::fabs(*vel[axis]) < 1) *vel[axis] = 0;
                *pos[axis] += *vel[axis] * dt;
            } else {
                *vel[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Corrects the planned position before it is applied. Dropping the speed of a blocked
            // axis keeps it from pushing at the edge in later frames.
            const Vector2 clamp = CalculateOffset(position - c->anchoredPosition());
            position += clamp;
            if (clamp.x != 0) velocity_.x = 0;
            if (clamp.y != 0) velocity_.y = 0;
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0 && previous_) {
        // Uses the content's real movement, so resistance past an edge lowers the release speed
        // too. The blend evens out jerky frames: at dt 0.02 it goes 20% of the way to the newest
        // speed, and holding still before release lets the speed die away.
        const Vector2 speed = (c->anchoredPosition() - *previous_) / dt;
        velocity_ = Vector2::Lerp(velocity_, speed, dt * 10);
    }
    // Recorded when not dragging as well, so the first sample of a drag spans one frame and not
    // the time since the last drag.
    previous_ = c->anchoredPosition();
}

Vector2 ScrollRect::normalizedPosition() const {
    const Rect view = viewBounds();
    const Rect bounds = contentBounds();
    auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize) {
        // Content that fits has no scroll range to divide by, so it reports one end or the other.
        if (contentSize <= viewSize) return viewMin > contentMin ? 1.0f : 0.0f;
        // For a view of 0..100 and content at -50..150 this is 50 / 100 = 0.5. It is not clamped,
        // so content pulled past an edge reads below 0 or above 1.
        return (viewMin - contentMin) / (contentSize - viewSize);
    };
    return {axis(view.x, view.width, bounds.x, bounds.width),
            axis(view.y, view.height, bounds.y, bounds.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    const Rect view = viewBounds();
    const Rect bounds = contentBounds();
    Vector2 position = c->anchoredPosition();
    // Inverts normalizedPosition: for a view of 0..100, content at -50..150 and p.x 0.25, the left
    // edge belongs at -25, so the content moves by 25. An axis whose content fits is left alone.
    if (bounds.width > view.width) position.x += (view.x - p.x * (bounds.width - view.width)) - bounds.x;
    if (bounds.height > view.height) position.y += (view.y - p.y * (bounds.height - view.height)) - bounds.y;
    // A glide still running would carry the content away from the requested place.
    velocity_ = {};
    SetContentPosition(position);
}

}  // namespace engine
