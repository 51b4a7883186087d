/*
 * Swallows pointer events over a window until a deadline: HitTest claims the pointer while
 * guarding() holds, the handlers mark the events as used, and Update destroys the object
 * afterwards.
 */
#include "ui/UIWindowInputGuard.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/PointerEventData.h"

namespace rv {

RV_REGISTER_TYPE(UIWindowInputGuard)

void UIWindowInputGuard::Describe(engine::TypeBuilder<UIWindowInputGuard>&) {}

bool UIWindowInputGuard::guarding() const {
    return engine::Time::unscaledTime() < until;
}

bool UIWindowInputGuard::HitTest(engine::Vector2 local) const {
    // Misses as soon as the deadline passes, even if Update has not destroyed the object yet.
    return guarding() && Graphic::HitTest(local);
}

void UIWindowInputGuard::Draw(const engine::UiDrawState&) {}

void UIWindowInputGuard::Update() {
    if (!guarding()) gameObject().world().Destroy(&gameObject());
}

// The handlers do not ask guarding(), so the release of a press taken earlier is still used up
// after the deadline.
void UIWindowInputGuard::OnPointerDown(engine::PointerEventData& e) { e.Use(); }
void UIWindowInputGuard::OnPointerUp(engine::PointerEventData& e) { e.Use(); }
void UIWindowInputGuard::OnPointerClick(engine::PointerEventData& e) { e.Use(); }
void UIWindowInputGuard::OnBeginDrag(engine::PointerEventData& e) { e.Use(); }
void UIWindowInputGuard::OnDrag(engine::PointerEventData& e) { e.Use(); }
void UIWindowInputGuard::OnEndDrag(engine::PointerEventData& e) { e.Use(); }

}  // namespace rv
