#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/input/EventHandlers.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

// Scrolls `content` inside `viewport` (this object's rectangle when unset) by dragging, along the
// enabled axes. Movement: Unrestricted (anywhere), Elastic (the content can be pulled past the
// viewport's edges with growing resistance and springs back over about `elasticity` seconds), Clamped
// (never past the edges). A content smaller than the viewport keeps its place by its pivot. After a
// drag, with `inertia`, the content glides on at its drag speed, slowing by `decelerationRate` each
// second; a press on the view stops it. normalizedPosition is 0..1 per axis (0 left / bottom).
// `onValueChanged` is raised with normalizedPosition whenever the content moves. Serialized: "content",
// "viewport", "horizontal", "vertical", "movementType" (0 unrestricted, 1 elastic, 2 clamped), "elasticity",
// "inertia", "decelerationRate".
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    RV_COMPONENT(ScrollRect, Component)
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Signal<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    // The content's box and the viewport's, in the viewport's space.
    Rect contentBounds() const;
    Rect viewBounds() const;

    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    RectTransform* View() const;
    std::optional<Vector2> PointerInView(Vector2 screenPoint) const;
    // How far the content must move (after moving by `delta`) to lie within the viewport.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);

    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 velocity_;
    std::optional<Vector2> previous_;
};

}  // namespace engine
