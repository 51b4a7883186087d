/*
 * Turns a pointer position into a value and the value into anchors. Presses and drags reach
 * UpdateDrag, which finds the fraction along the container and passes it through
 * SetNormalizedValue and SetValue to Set. Set limits the value, moves the fill and handle, and
 * then raises the event.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RV_REGISTER_TYPE(Slider)

void Slider::Describe(TypeBuilder<Slider>& b) {
    // Bound to the field itself, so a loaded value bypasses Set; Awake brings it into range
    // without raising the event.
    b.Field("value", &Slider::value_)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect);
}

void Slider::Awake() {
    Selectable::Awake();
    value_ = Clamp(value_);
    UpdateVisuals();
}

int Slider::axis() const {
    return direction == Direction::BottomToTop || direction == Direction::TopToBottom ? 1 : 0;
}

bool Slider::reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

float Slider::Clamp(float v) const {
    // Sorting the limits allows minValue above maxValue, as std::clamp requires lo <= hi.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Also works for a reversed range: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}
void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // Compared after clamping and rounding, so with whole numbers a drag from 3.1 to 3.4 stays at
    // 3 and raises nothing.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

void Slider::UpdateVisuals() {
    const int a = axis();
    // n is counted from the left or bottom. Right to left at 0.3 gives n = 0.7: the fill spans
    // 0.7..1 and the handle sits at 0.7.
    const float n = reversed() ? 1.0f - normalizedValue() : normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        if (reversed()) {
            (a == 0 ? lo.x : lo.y) = n;
        } else {
            (a == 0 ? hi.x : hi.y) = n;
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        (a == 0 ? lo.x : lo.y) = n;
        (a == 0 ? hi.x : hi.y) = n;
        handle->SetAnchors(lo, hi);
    }
}

RectTransform* Slider::Container() const {
    // The anchors are fractions of the parent's rectangle, so measuring the pointer in that same
    // rectangle keeps the handle under it.
    for (RectTransform* r : {handleRect.get(), fillRect.get()}) {
        if (!r) continue;
        if (Transform* p = r->transform().parent()) {
            if (auto* c = p->gameObject().GetComponent<RectTransform>()) return c;
        }
    }
    return GetComponent<RectTransform>();
}

void Slider::OnPointerDown(PointerEventData& e) {
    // Called before the check, so the press is tracked even while the slider cannot be used.
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    // Clears the last grab; a press beside the handle then centres the handle on the pointer.
    offset_ = {};
    if (RectTransform* handle = handleRect.get()) {
        if (Canvas* c = Canvas::Of(handle->transform())) {
            auto local = c->ScreenToLocal(handle->transform(), e.position);
            if (local && handle->rect().Contains(*local)) offset_ = *local - handle->rect().center();
        }
    }
    UpdateDrag(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    // Checked again on each drag event, so disabling the slider mid-drag stops it.
    if (!IsInteractable()) return;
    UpdateDrag(e.position);
}

void Slider::UpdateDrag(Vector2 screenPoint) {
    RectTransform* container = Container();
    Canvas* canvas = container ? Canvas::Of(container->transform()) : nullptr;
    if (!canvas) return;
    const auto local = canvas->ScreenToLocal(container->transform(), screenPoint);
    if (!local) return;
    const Rect r = container->rect();
    const int a = axis();
    const float size = a == 0 ? r.width : r.height;
    if (size <= 0) return;
    // r.x is the left edge relative to the pivot. With a width of 200, r.x -100, no grab offset
    // and the pointer at -40, this is 60 / 200 = 0.3. Values outside 0..1 are clamped in
    // SetNormalizedValue.
    const float along = (a == 0 ? local->x - offset_.x - r.x : local->y - offset_.y - r.y) / size;
    SetNormalizedValue(reversed() ? 1.0f - along : along);
}

}  // namespace engine
