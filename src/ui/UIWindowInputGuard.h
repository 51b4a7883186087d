#pragma once

#include "engine/input/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace rv {

// Keeps a window's buttons from taking taps while the window opens: an invisible raycast target over
// the window's rectangle, on a canvas of its own one order above the window's, that takes every press,
// click and drag on it (and hands none up the hierarchy) until `until` (unscaled seconds since
// start-up, so a stopped game clock does not hold it); then it lets pointers through and removes its
// object. A press it took ends in no click, even when the release comes later.
// Made by UIWindowBase::StartInputGuard; nothing of it is stored.
class UIWindowInputGuard : public engine::Graphic,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IPointerClickHandler,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
    RV_COMPONENT(UIWindowInputGuard, engine::Graphic)
public:
    static constexpr const char* kObjectName = "InputGuard";

    float until = 0.0f;

    // Guarding at this moment.
    bool guarding() const;
    bool HitTest(engine::Vector2 local) const override;
    void Draw(const engine::UiDrawState& state) override;
    void Update() override;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
};

}  // namespace rv
