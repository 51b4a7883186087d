#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/PersistentCall.h"

namespace engine {

// The events an EventTrigger entry can react to. The numbers are the stored form.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Select = 9,
    Deselect = 10,
    BeginDrag = 13,
    EndDrag = 14,
};

/// The event's name ("PointerClick"); empty for a number that names no event.
std::string_view EventTriggerTypeName(EventTriggerType type);

// One entry of an EventTrigger: the calls made when its event reaches the trigger's object.
// Serialized: "eventID" (an EventTriggerType number), "callback" (a list of {"target", "method",
// "argument"}).
struct EventTriggerEntry {
    RV_STRUCT(EventTriggerEntry)
    EventTriggerType eventID = EventTriggerType::PointerClick;
    std::vector<PersistentCall> callback;
};

// Lets content react to the event system's events on its object without code: every entry whose
// event arrives makes its calls, in the order of the list, after `onTrigger` has been raised. Like any
// handler it takes the events it implements from the objects below it that have no handler of their
// own (a trigger also takes drags, so one below a scroll view holds the drag). A disabled trigger
// reacts to nothing.
// Serialized: "triggers" (a list of entries).
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
    RV_COMPONENT(EventTrigger, Component)
public:
    using Entry = EventTriggerEntry;

    std::vector<Entry> triggers;
    // Raised for every event that reaches the trigger, whether an entry wants it or not.
    Signal<EventTriggerType, BaseEventData&> onTrigger;

    /// Raises `onTrigger`, then makes the calls of every entry of `type` (when enabled and active).
    void Trigger(EventTriggerType type, BaseEventData& data);

    void Awake() override;

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
};

}  // namespace engine
