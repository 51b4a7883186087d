/*
 * Turns anchors, pivot, size and anchored position into a local rectangle and a Transform
 * position, and carries the layout down the hierarchy. `applied_` remembers the x, y last written,
 * so any difference from the Transform's present position is a direct move still to be taken into
 * anchoredPosition_. Setters therefore run in a fixed order: Changed(), the field edit, Apply().
 * While a driven rectangle is set, it replaces the computed one and the Transform is not written.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

RV_REGISTER_TYPE(RectTransform)

void RectTransform::Describe(TypeBuilder<RectTransform>& b) {
    b.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_,
               &RectTransform::CurrentAnchoredPosition);
}

void RectTransform::Awake() {
    Apply();
}
void RectTransform::OnEnable() {
    Apply();
}

// Only the immediate parent is consulted: a parent without a RectTransform gives a default Rect,
// even if an object further up has one.
Rect RectTransform::parentRect() const {
    if (const Transform* p = transform().parent()) {
        if (const auto* r = p->gameObject().GetComponent<RectTransform>()) return r->rect();
    }
    return {};
}

Rect RectTransform::rect() const {
    if (driven_) return *driven_;
    const Rect p = parentRect();
    // The anchors' share of the parent plus sizeDelta: parent width 400, anchors 0.25 to 0.75 and
    // sizeDelta 20 give 220, and pivot 0.5 then puts x at -110.
    const Vector2 size{p.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                       p.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::LayoutPosition() const {
    const Rect p = parentRect();
    const Vector2 lo{p.x + p.width * anchorMin_.x, p.y + p.height * anchorMin_.y};
    const Vector2 hi{p.x + p.width * anchorMax_.x, p.y + p.height * anchorMax_.y};
    // With a parent from x -200 to 200 and anchors 0.25 and 0.75, lo is -100 and hi 100; pivot 0.5
    // picks 0, and an anchoredPosition of 30 gives 30.
    return Vector2{lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y} + anchoredPosition_;
}

// The same sum Changed() would store, computed without altering anything. While driven or before
// the first layout there is no written position to compare with, so the field is returned as is.
Vector2 RectTransform::CurrentAnchoredPosition() const {
    if (driven_ || !applied_) return anchoredPosition_;
    return anchoredPosition_ + transform().localPosition().xy() - *applied_;
}

void RectTransform::Changed() {
    // A direct move of the Transform since the last layout is kept before the fields change.
    if (!driven_ && applied_) {
        const Vector3 cur = transform().localPosition();
        anchoredPosition_ += cur.xy() - *applied_;
        // Moving the reference along makes a second call add nothing, which lets Apply() call this
        // again after a setter already has.
        applied_ = cur.xy();
    }
}

void RectTransform::Apply() {
    Changed();
    if (!driven_) {
        const Vector2 target = LayoutPosition();
        const Vector3 cur = transform().localPosition();
        // z is not part of the layout and is passed back unchanged.
        if (cur.x != target.x || cur.y != target.y) transform().SetLocalPosition({target.x, target.y, cur.z});
        applied_ = target;
    }
    // Children are laid out even when this position did not change, since their places also depend
    // on this rectangle's size.
    for (Transform* child : transform().children()) {
        if (auto* r = child->gameObject().GetComponent<RectTransform>()) r->Apply();
    }
}

void RectTransform::SetDrivenRect(std::optional<Rect> area) {
    if (driven_ == area) return;
    driven_ = area;
    // Without this, the Changed() call in Apply() would compare against a position written before
    // the rectangle was driven and take the difference for a direct move.
    if (!driven_) applied_.reset();
    Apply();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Changed();
    anchorMin_ = v;
    Apply();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    Changed();
    anchorMax_ = v;
    Apply();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Changed();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}
void RectTransform::SetPivot(Vector2 v) {
    Changed();
    pivot_ = v;
    Apply();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    Changed();
    sizeDelta_ = v;
    Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    Changed();
    anchoredPosition_ = v;
    Apply();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Changed();
    // Moves the lower-left corner and leaves the upper-right in place. With size 100, pivot 0.5
    // and anchoredPosition 0, going from -50 to -30 gives d = 20, size 80 and position 10, so
    // offsetMax stays 50.
    const Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += Vector2::Scale(d, Vector2::One() - pivot_);
    Apply();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Changed();
    const Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += Vector2::Scale(d, pivot_);
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Changed();
    const Rect p = parentRect();
    if (axis == 0) {
        // Solves the size formula of rect() for sizeDelta: size 150 in a parent 400 wide with
        // anchors 0.5 apart needs -50.
        sizeDelta_.x = size - p.width * (anchorMax_.x - anchorMin_.x);
    } else {
        sizeDelta_.y = size - p.height * (anchorMax_.y - anchorMin_.y);
    }
    Apply();
}

// Templated on Self so that a const object yields a const float pointer and a mutable one a
// writable pointer; null means no such property.
template <class Self>
auto* RectTransform::Animated(Self& self, std::string_view property) {
    if (property.starts_with("m_")) {
        property.remove_prefix(2);
        if (property.empty()) return decltype(&self.anchoredPosition_.x){nullptr};
    }
    struct Entry {
        std::string_view name;
        Vector2 RectTransform::*field;
    };
    static constexpr Entry kFields[] = {{"anchoredPosition", &RectTransform::anchoredPosition_},
                                        {"AnchoredPosition", &RectTransform::anchoredPosition_},
                                        {"sizeDelta", &RectTransform::sizeDelta_},
                                        {"SizeDelta", &RectTransform::sizeDelta_},
                                        {"pivot", &RectTransform::pivot_},
                                        {"Pivot", &RectTransform::pivot_}};
    for (const Entry& e : kFields) {
        // The name must be followed by exactly a dot and one axis letter: "m_SizeDelta.x" loses
        // its prefix, and its 11 characters match the 9 of "SizeDelta" plus 2.
        if (property.size() != e.name.size() + 2 || !property.starts_with(e.name) ||
            property[e.name.size()] != '.')
            continue;
        const char axis = property.back();
        if (axis == 'x') return &(self.*e.field).x;
        if (axis == 'y') return &(self.*e.field).y;
    }
    return decltype(&self.anchoredPosition_.x){nullptr};
}

bool RectTransform::SetAnimatedFloat(std::string_view property, float value) {
    // Must come before the write, or a pending direct move would be added on top of the animated
    // value.
    Changed();
    float* f = Animated(*this, property);
    if (!f) return false;
    *f = value;
    Apply();
    return true;
}

bool RectTransform::GetAnimatedFloat(std::string_view property, float& value) const {
    const float* f = Animated(*this, property);
    if (!f) return false;
    value = *f;
    return true;
}

}  // namespace engine
