/*
 * Translates pointer events on one grid point into calls on the shared controller and swaps the
 * point's sprite to match the path. The start point joins the path by itself in Start, so the path
 * has an end to grow from before the first stroke. Begin-drag opens a stroke, enter events extend
 * or shorten the path, drag events redraw the lines, and end-drag closes the stroke. The path
 * itself lives in the controller.
 */
#include "modes/GModeLinkPointUnit.h"

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "modes/GModeLinkPointController.h"

namespace rv {

RV_REGISTER_TYPE(GModeLinkPointUnit)
RV_REGISTER_TYPE(GModeLinkPointUnit::Int2)

void GModeLinkPointUnit::Describe(engine::TypeBuilder<GModeLinkPointUnit>& b) {
    b.Field("isStart", &GModeLinkPointUnit::isStart);
    b.Field("coord", &GModeLinkPointUnit::coord);
    b.Field("spriteDefault", &GModeLinkPointUnit::spriteDefault);
    b.Field("spriteLink", &GModeLinkPointUnit::spriteLink);
}

void GModeLinkPointUnit::Int2::Describe(engine::TypeBuilder<Int2>& b) {
    b.Field("x", &Int2::x).Field("y", &Int2::y);
}

void GModeLinkPointUnit::Start() {
    sprite = GetComponent<engine::SpriteRenderer>();
    if (!sprite)
        engine::Debug::LogError("GModeLinkPointUnit '" + gameObject().name() + "' has no SpriteRenderer");
    if (!isStart) return;
    SetLink(true);
    if (GModeLinkPointController* controller = GModeLinkPointController::Instance()) {
        controller->AddLinkPoint(this);
    } else {
        engine::Debug::LogError("GModeLinkPointUnit '" + gameObject().name() +
                                "': no GModeLinkPointController");
    }
}

void GModeLinkPointUnit::SetLink(bool linked) {
    if (engine::SpriteRenderer* r = sprite.get()) r->sprite = linked ? spriteLink : spriteDefault;
}

void GModeLinkPointUnit::OnBeginDrag(engine::PointerEventData&) {
    GModeLinkPointController* controller = GModeLinkPointController::Instance();
    // A finished path takes no new stroke.
    if (!controller || !isStart || controller->IsFinish()) return;
    controller->SetIsBeginLink(true);
}

void GModeLinkPointUnit::OnDrag(engine::PointerEventData& e) {
    GModeLinkPointController* controller = GModeLinkPointController::Instance();
    if (!controller || !controller->IsBeginLink()) return;
    controller->SetLinePosition(e.position);
}

void GModeLinkPointUnit::OnEndDrag(engine::PointerEventData&) {
    GModeLinkPointController* controller = GModeLinkPointController::Instance();
    // False also once the path is complete, so the release after the final point leaves the lines
    // as the finish left them and cuts nothing.
    if (!controller || !controller->IsBeginLink()) return;
    controller->SetIsBeginLink(false);
    if (!controller->IsFinish()) controller->ClearLinkPoint();
}

void GModeLinkPointUnit::OnPointerEnter(engine::PointerEventData&) {
    GModeLinkPointController* controller = GModeLinkPointController::Instance();
    if (!controller || !controller->IsBeginLink()) return;
    // With a path A, B, C, leaving C and entering it again removes C. Moving from C back to B
    // changes nothing: B is a neighbour, but AddLinkPoint refuses a point already in the path.
    if (controller->LastPoint() == this) {
        controller->DeletLinkPoint();
    } else if (controller->CheckLinkLastPoint(this)) {
        controller->AddLinkPoint(this);
    }
}

}  // namespace rv
