/*
 * Runs the drag gesture that pairs two units of different groups and draws the line between them.
 * Begin-drag dissolves the unit's old pair and starts its line, drag moves the line's free end,
 * and end-drag either hides the line or stores the link. A link is held twice, as each unit's
 * target, but only the dragged unit's line is shown for it. Each handler first asks the controller
 * whether links are being taken.
 */
#include "modes/GModeLinkLineUnit.h"

#include <string>
#include <utility>

#include "core/TUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/LineRenderer.h"
#include "engine/view/Camera.h"
#include "modes/GModeLinkLineController.h"

namespace rv {

RV_REGISTER_TYPE(GModeLinkLineUnit)

namespace {
// The pointer's point in the plane z = 0 through the main camera; the origin when there is none.
engine::Vector3 PointerWorld(engine::Vector2 screen) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        engine::Debug::LogError("GModeLinkLineUnit: no main camera to place the pointer");
        return {};
    }
    const engine::Vector3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return {p.x, p.y, 0.0f};
}
}  // namespace

void GModeLinkLineUnit::Describe(engine::TypeBuilder<GModeLinkLineUnit>&) {}

bool GModeLinkLineUnit::Linking() {
    const GModeLinkLineController* controller = GModeLinkLineController::Instance();
    return controller && controller->IsStart;
}

void GModeLinkLineUnit::SetLink(GModeLinkLineUnit* unit) {
    if (GModeLinkLineUnit* former = target.get()) former->ResetLink();
    ResetLink();
    target = unit;
}

void GModeLinkLineUnit::ResetLink() {
    target = nullptr;
    if (engine::LineRenderer* l = line.get()) l->SetEnabled(false);
}

void GModeLinkLineUnit::SetLineEnd(engine::Vector3 end) {
    if (engine::LineRenderer* l = line.get()) l->SetPosition(1, end);
}

void GModeLinkLineUnit::OnBeginDrag(engine::PointerEventData& e) {
    if (!Linking()) return;
    // Both sides are cleared before the new drag. If the partner still held this unit as its
    // target, dropping on it again would make its SetLink reset this unit and lose the target just
    // stored.
    if (GModeLinkLineUnit* partner = target.get()) partner->ResetLink();
    ResetLink();
    if (!line)
        line =
            GModeLinkLineController::Instance()->CreatLine(gameObject().tag() + "-" + std::to_string(index));
    engine::LineRenderer* l = line.get();
    l->SetEnabled(true);
    l->SetPosition(0, transform().position());
    l->SetPosition(1, PointerWorld(e.position));
}

void GModeLinkLineUnit::OnDrag(engine::PointerEventData& e) {
    if (!Linking()) return;
    SetLineEnd(PointerWorld(e.position));
}

void GModeLinkLineUnit::OnEndDrag(engine::PointerEventData& e) {
    if (!Linking()) return;
    engine::Object* over = e.pointerCurrentRaycast.object;
    GModeLinkLineUnit* other = over ? over->GetComponent<GModeLinkLineUnit>() : nullptr;
    // Releasing over the unit itself also lands here, since its tag equals its own.
    if (!other || other->gameObject().tag() == gameObject().tag()) {
        if (engine::LineRenderer* l = line.get()) l->SetEnabled(false);
        return;
    }
    SetLink(other);
    other->SetLink(this);
    SetLineEnd(other->transform().position());
    // SetLink goes through ResetLink, which hid the line, so it is switched on again here.
    if (engine::LineRenderer* l = line.get()) l->SetEnabled(true);
    // The call may end the mode; it is taken by copy so that nothing here depends on what it does.
    if (std::function<void()> linked = onLinkEnd) linked();
    TUtility::Vibrate(1);
}

}  // namespace rv
