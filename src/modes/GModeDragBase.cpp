/*
 * Moves the object with a pointer drag: begin-drag takes hold through Hold, drag events go through
 * Follow, and end-drag hands over to OnLetGo. Follow keeps two results, the wanted position and
 * the one shown after KeepInReach has held it on screen and out from under the UI. GModeDragAway
 * measures both against the start position recorded in Awake.
 */
#include "modes/GModeDragBase.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/math/Rect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"
#include "platform/Common.h"

namespace rv {

namespace {
// `v` within [lo, hi], or no farther out than `now` where that lies outside.
float KeepBetween(float v, float lo, float hi, float now) {
    // Widening the range by `now` lets an object already outside move in but not farther out: with
    // a range of -5 to 5 and `now` 8, 12 gives 8 and 6 stays 6. It also keeps the lower bound from
    // passing the upper, which clamp requires.
    return std::clamp(v, std::min(lo, now), std::max(hi, now));
}

// `p` inside the camera's view box inset by the reach margin, or no farther out than `now`.
engine::Vector3 InsideView(const engine::Camera& cam, engine::Vector3 p, engine::Vector3 now) {
    const engine::Rect screen = cam.pixelRect();
    // An empty view would make the margins below divide by zero.
    if (screen.width <= 0.0f || screen.height <= 0.0f) return p;
    const float depth = cam.WorldToViewportPoint(p).z;
    // Behind a perspective camera there is no place on screen to keep it at.
    if (!cam.orthographic && depth <= 0.0f) return p;
    // Capped at half, the inset corners meet in the middle of a tiny screen instead of crossing; a
    // margin of 50 on a width of 1000 would give 0.05.
    const float mx = std::min(GModeDragBase::kReachMargin / screen.width, 0.5f);
    const float my = std::min(GModeDragBase::kReachMargin / screen.height, 0.5f);
    const engine::Vector3 a = cam.ViewportToWorldPoint({mx, my, depth});
    const engine::Vector3 b = cam.ViewportToWorldPoint({1.0f - mx, 1.0f - my, depth});
    // A turned camera can swap the corners' order in the world, hence the min and max.
    p.x = KeepBetween(p.x, std::min(a.x, b.x), std::max(a.x, b.x), now.x);
    p.y = KeepBetween(p.y, std::min(a.y, b.y), std::max(a.y, b.y), now.y);
    return p;
}

// Whether a press where `p` shows on screen would land on a UI element instead.
bool UnderUi(const engine::Camera& cam, engine::EventSystem& events, engine::Vector3 p) {
    const engine::Vector3 s = cam.WorldToScreenPoint(p);
    const engine::RaycastResult hit = events.RaycastTop({s.x, s.y});
    return hit.object && hit.object->GetComponent<engine::RectTransform>();
}
}  // namespace

RV_REGISTER_TYPE(GModeDragBase)

void GModeDragBase::Describe(engine::TypeBuilder<GModeDragBase>& b) {
    b.Check(&GModeDragBase::CheckSetup);
}

void GModeDragBase::CheckSetup(engine::LoadContext& ctx) const {
    for (const std::string& problem : SetupProblems()) ctx.Error(problem);
}

void GModeDragBase::Awake() {
    GModeBase::Awake();
    defaultPos = transform().position();
    wantedPos = defaultPos;
    for (const std::string& problem : SetupProblems()) engine::Debug::LogError(Who() + ": " + problem);
    if (StartsDisabled()) SetEnabled(false);
}

std::vector<std::string> GModeDragBase::SetupProblems() const {
    std::vector<std::string> problems;
    const engine::Object& obj = gameObject();
    if (!obj.GetComponentInChildren<engine::Collider2D>(true) &&
        !obj.GetComponentInChildren<engine::Collider>(true))
        problems.emplace_back("no collider on the object or below it: it can never be dragged");
    return problems;
}

void GModeDragBase::OnBeginDrag(engine::PointerEventData& e) {
    if (!TakesDrags()) return;
    b_IsDrag = Hold(e);
    if (b_IsDrag) OnHeld();
}

void GModeDragBase::OnDrag(engine::PointerEventData& e) {
    // Only within a gesture whose begin-drag was taken: a gesture the mode cut off stays cut off.
    if (!b_IsDrag || !TakesDrags()) return;
    Follow(e);
}

void GModeDragBase::OnEndDrag(engine::PointerEventData& /*e*/) {
    // Cleared before OnLetGo, because GModeDragAway's IsFinish is false during a drag. OnLetGo
    // also runs when the begin-drag was refused.
    b_IsDrag = false;
    OnLetGo();
}

bool GModeDragBase::Hold(const engine::PointerEventData& e) {
    // Reset at each hold, or the far throw of an earlier drag would still count.
    wantedPos = transform().position();
    if (grab.Begin(e, transform().position())) return true;
    engine::Debug::LogError(Who() + ": no main camera to drag with");
    return false;
}

void GModeDragBase::Follow(const engine::PointerEventData& e) {
    if (auto p = grab.Follow(e)) {
        wantedPos = Locked(*p);
        transform().SetPosition(KeepInReach(wantedPos));
    }
}

engine::Vector3 GModeDragBase::KeepInReach(engine::Vector3 p) const {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return p;
    const engine::Vector3 now = transform().position();
    p = InsideView(*cam, p, now);
    engine::EventSystem& events = gameObject().world().engine().events();
    // A covered spot is accepted when the object is already under UI, so that it can be dragged
    // out again.
    if (!UnderUi(*cam, events, p) || UnderUi(*cam, events, now)) return p;
    // Slides along the UI's edge: from (0, 0) towards a covered (2, 1) it tries (2, 0), then (0,
    // 1), and otherwise stays put.
    for (const engine::Vector3 along : {engine::Vector3{p.x, now.y, p.z}, engine::Vector3{now.x, p.y, p.z}}) {
        if (!UnderUi(*cam, events, along)) return along;
    }
    return now;
}

void GModeDragBase::PlayGrabSound() {
    Common::PlaySoundEffect("Common:button2");
}

std::string GModeDragBase::Who() const {
    return GetType().name + " '" + gameObject().name() + "'";
}

}  // namespace rv
