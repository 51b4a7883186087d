#pragma once

#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value from minValue to maxValue (whole numbers only with wholeNumbers) set by pressing or dragging
// along the slider: the pointer's place in the handle's parent rectangle (the fill's parent without a
// handle, else the slider's own) along `direction` gives the value; a press on the handle keeps its
// offset from the handle's centre. The fill rectangle's anchors stretch from the start to the value and
// the handle's anchors sit at the value. `onValueChanged` is raised with each new value.
// Serialized: "value", "minValue", "maxValue", "wholeNumbers", "direction" (0 left to right, 1 right to
// left, 2 bottom to top, 3 top to bottom), "fillRect", "handleRect" and the Selectable fields.
class Slider : public Selectable, public IDragHandler {
    RV_COMPONENT(Slider, Selectable)
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Signal<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void UpdateDrag(Vector2 screenPoint);
    int axis() const;
    bool reversed() const;
    RectTransform* Container() const;

    float value_ = 0.0f;
    Vector2 offset_;  // the pointer's offset from the handle's centre when the press was on the handle
};

}  // namespace engine
