/*
 * Declares the callbacks through which components receive pointer and selection events.
 * EventSystem finds receivers with dynamic_cast on enabled components, so implementing an
 * interface is all the registration needed.
 */
#pragma once

namespace engine {

struct BaseEventData;
struct PointerEventData;

// Event interfaces; a component implements the ones it wants to receive.
class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
// Inheritance is virtual so that a component implementing several handlers has a single
// IEventSystemHandler base.
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Sent after the up event, when the release lands on the same handler object that took the press.
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;
};
// Sent on release if a drag had begun; a press that stayed under the drag threshold gets none.
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// Selection: sent by EventSystem::SetSelectedGameObject to the object that gains / loses it.
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& e) = 0;
};

}  // namespace engine
