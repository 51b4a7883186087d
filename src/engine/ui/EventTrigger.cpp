/*
 * Turns pointer, drag and selection events into the calls configured in a list of entries. Each
 * handler passes its event on to Trigger under the matching type; Trigger raises the signal first,
 * then copies the call lists of the matching entries and runs them from the copy. Awake only
 * reports entries whose stored number has no name.
 */
#include "engine/ui/EventTrigger.h"

#include <string>

#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/input/PointerEventData.h"

namespace engine {

RV_REGISTER_TYPE(EventTriggerEntry)
RV_REGISTER_TYPE(EventTrigger)

std::string_view EventTriggerTypeName(EventTriggerType type) {
    switch (type) {
        case EventTriggerType::PointerEnter: return "PointerEnter";
        case EventTriggerType::PointerExit: return "PointerExit";
        case EventTriggerType::PointerDown: return "PointerDown";
        case EventTriggerType::PointerUp: return "PointerUp";
        case EventTriggerType::PointerClick: return "PointerClick";
        case EventTriggerType::Drag: return "Drag";
        case EventTriggerType::Select: return "Select";
        case EventTriggerType::Deselect: return "Deselect";
        case EventTriggerType::BeginDrag: return "BeginDrag";
        case EventTriggerType::EndDrag: return "EndDrag";
    }
    // Reached by numbers without a case, such as 6, which stored data can hold because the enum
    // has gaps. Awake depends on this empty result to find bad entries.
    return {};
}

void EventTriggerEntry::Describe(TypeBuilder<EventTriggerEntry>& b) {
    b.Field("eventID", &EventTriggerEntry::eventID).Field("callback", &EventTriggerEntry::callback);
}

void EventTrigger::Describe(TypeBuilder<EventTrigger>& b) {
    b.Field("triggers", &EventTrigger::triggers);
}

void EventTrigger::Awake() {
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        if (EventTriggerTypeName(triggers[i].eventID).empty()) {
            // The entry number in the message counts from 1, so triggers[0] is reported as entry
            // 1. The entry stays in the list.
            Logger::Instance().Write(LogType::Warning,
                                     "EventTrigger '" + gameObject().Path() + "': entry " + std::to_string(i + 1) +
                                         " has an unknown eventID " +
                                         std::to_string(static_cast<int>(triggers[i].eventID)) + "; it never runs");
        }
    }
}

void EventTrigger::Trigger(EventTriggerType type, BaseEventData& data) {
    if (!isActiveAndEnabled()) return;
    // A listener of `onTrigger` may destroy this component, so the Ref is tested before any member
    // is touched again.
    Ref<EventTrigger> self(this);
    onTrigger.Raise(type, data);
    if (!self) return;
    // The calls may change the list or destroy the trigger: take what is due now first.
    std::vector<std::vector<PersistentCall>> calls;
    for (const Entry& entry : triggers) {
        // Several entries may share a type: each adds its own list, which keeps the order of
        // `triggers`.
        if (entry.eventID == type) calls.push_back(entry.callback);
    }
    if (calls.empty()) return;
    // Both texts are built before the first call runs, since a call may destroy this component or
    // its object. From here the loop uses locals only.
    const std::string owner = "EventTrigger '" + gameObject().Path() + "'";
    const std::string event(EventTriggerTypeName(type));
    for (const auto& c : calls) PersistentCall::InvokeAll(c, owner, event);
}

void EventTrigger::OnPointerEnter(PointerEventData& e) { Trigger(EventTriggerType::PointerEnter, e); }
void EventTrigger::OnPointerExit(PointerEventData& e) { Trigger(EventTriggerType::PointerExit, e); }
void EventTrigger::OnPointerDown(PointerEventData& e) { Trigger(EventTriggerType::PointerDown, e); }
void EventTrigger::OnPointerUp(PointerEventData& e) { Trigger(EventTriggerType::PointerUp, e); }
void EventTrigger::OnPointerClick(PointerEventData& e) { Trigger(EventTriggerType::PointerClick, e); }
void EventTrigger::OnBeginDrag(PointerEventData& e) { Trigger(EventTriggerType::BeginDrag, e); }
void EventTrigger::OnDrag(PointerEventData& e) { Trigger(EventTriggerType::Drag, e); }
void EventTrigger::OnEndDrag(PointerEventData& e) { Trigger(EventTriggerType::EndDrag, e); }
void EventTrigger::OnSelect(BaseEventData& e) { Trigger(EventTriggerType::Select, e); }
void EventTrigger::OnDeselect(BaseEventData& e) { Trigger(EventTriggerType::Deselect, e); }

}  // namespace engine
