#include "modes/GModeDragBase.h"

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "platform/Common.h"

namespace rv {

RV_REGISTER_TYPE(GModeDragBase)

void GModeDragBase::Describe(engine::TypeBuilder<GModeDragBase>& /*b*/) {}

void GModeDragBase::Awake() {
    GModeBase::Awake();
    defaultPos = transform().position();
    for (const std::string& problem : SetupProblems()) engine::Debug::LogError(Who() + ": " + problem);
    if (StartsDisabled()) SetEnabled(false);
}

std::vector<std::string> GModeDragBase::SetupProblems() const {
    std::vector<std::string> problems;
    const engine::Object& obj = gameObject();
    if (!obj.GetComponentInChildren<engine::Collider2D>(true) && !obj.GetComponentInChildren<engine::Collider>(true))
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
    b_IsDrag = false;
    OnLetGo();
}

bool GModeDragBase::Hold(const engine::PointerEventData& e) {
    if (grab.Begin(e, transform().position())) return true;
    engine::Debug::LogError(Who() + ": no main camera to drag with");
    return false;
}

void GModeDragBase::Follow(const engine::PointerEventData& e) {
    if (auto p = grab.Follow(e)) UpdatePosition(*p);
}

void GModeDragBase::UpdatePosition(engine::Vector3 p) {
    transform().SetPosition(p);
}

void GModeDragBase::PlayGrabSound() {
    Common::PlaySoundEffect("Common:button2");
}

std::string GModeDragBase::Who() const {
    return GetType().name + " '" + gameObject().name() + "'";
}

}  // namespace rv
