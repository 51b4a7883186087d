#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/IAnimatable.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// The layout rectangle of a UI object, beside its Transform. The anchors (anchorMin/anchorMax, 0..1
// of the parent's rectangle) give a box in the parent; the rectangle is that box grown by sizeDelta,
// and its pivot sits at the anchors' pivot point moved by anchoredPosition. The rectangle is in the
// object's local space (the pivot at the origin); the parent's rectangle is that of the parent's
// RectTransform, or the canvas area for the root object of a canvas, whose rectangle the canvas sets.
// The Transform's local x and y follow the pivot's place; moving the Transform directly moves
// anchoredPosition by as much at the next layout pass.
// Serialized: "anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition".
// Animatable: "anchoredPosition.x/y", "sizeDelta.x/y", "pivot.x/y" (also with an "m_" prefix,
// "m_AnchoredPosition.x").
class RectTransform : public Component, public IAnimatable {
    RV_COMPONENT(RectTransform, Component)
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    // Lower-left and upper-right corners relative to the anchors' corners.
    Vector2 offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
    Vector2 offsetMax() const {
        return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
    }

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Sets the size along the axis (0 x, 1 y) keeping the anchors: sizeDelta becomes what it takes.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in local space: x, y = -pivot * size.
    Rect rect() const;
    // The rectangle this one is laid out in, in the parent's local space.
    Rect parentRect() const;
    // Where the pivot goes in the parent's local space.
    Vector2 LayoutPosition() const;

    // For the canvas: the area of a root canvas object, which then ignores its own fields.
    void SetDrivenRect(std::optional<Rect> area);
    bool driven() const { return driven_.has_value(); }

    // Writes the pivot's place into the Transform (after taking over any direct move of it), and
    // lays out the RectTransforms below. Setters call it.
    void Apply();

    void Awake() override;
    void OnEnable() override;

    bool SetAnimatedFloat(std::string_view property, float value) override;
    bool GetAnimatedFloat(std::string_view property, float& value) const override;

private:
    // anchoredPosition with a direct move of the Transform since the last layout taken in.
    Vector2 CurrentAnchoredPosition() const;
    void Changed();
    template <class Self>
    static auto* Animated(Self& self, std::string_view property);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchoredPosition_{0, 0};
    std::optional<Rect> driven_;
    std::optional<Vector2> applied_;  // the local x, y last written into the Transform
};

}  // namespace engine
