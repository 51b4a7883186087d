/*
 * Turns the touches and mouse position held by InputState into events on scene objects. Process
 * raycasts for each touch, then updates the hover chain and runs the press, move or release step,
 * all of which share that pointer's PointerEventData between frames. Handlers may destroy or
 * deactivate objects, so targets are held in Ref and read again after handlers have run. The
 * selection is kept apart from the pointers, and a press can clear it.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/InputState.h"
#include "engine/input/Raycaster.h"
#include "engine/view/Camera.h"

namespace engine {

namespace {
constexpr float kMultiClickSeconds = 0.3f;

Object* ParentOf(Object* o) {
    Transform* p = o->transform().parent();
    return p ? &p->gameObject() : nullptr;
}
}  // namespace

// Keeps the list sorted with the lowest priority value first; the stable sort leaves equal
// priorities in the order they were added. Priorities are compared here only, so a raycaster whose
// priority changes later keeps its place until another is added. The list holds plain pointers, so
// a raycaster must be removed before it is destroyed.
void EventSystem::AddRaycaster(Raycaster* r) {
    if (std::find(raycasters_.begin(), raycasters_.end(), r) != raycasters_.end()) return;
    raycasters_.push_back(r);
    std::stable_sort(raycasters_.begin(), raycasters_.end(),
                     [](const Raycaster* a, const Raycaster* b) { return a->priority() < b->priority(); });
}

void EventSystem::RemoveRaycaster(Raycaster* r) { std::erase(raycasters_, r); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    std::vector<RaycastResult> all;
    std::vector<Raycaster*> casters = raycasters_;  // a raycaster may unregister while casting
    for (Raycaster* r : casters) r->Raycast(screenPosition, all);
    return all;
}

// Stops at the first raycaster that reports an object, so those later in the order are not asked.
// Within one raycaster the first hit with an object wins, which relies on it listing its topmost
// hit first.
RaycastResult EventSystem::RaycastTop(Vector2 screenPosition) {
    std::vector<RaycastResult> hits;
    std::vector<Raycaster*> casters = raycasters_;
    for (Raycaster* r : casters) {
        hits.clear();
        r->Raycast(screenPosition, hits);
        for (const auto& h : hits) {
            if (h.object) return h;
        }
    }
    return {};
}

std::optional<Vector2> EventSystem::ScreenPointOf(const Object& obj) const {
    for (const auto& r : resolvers_) {
        if (auto p = r(obj)) return p;
    }
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    Vector3 s = cam->WorldToScreenPoint(obj.transform().position());
    return Vector2{s.x, s.y};
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // A negative id means the mouse, which is stored as pointer 0. A pointer not seen yet counts
    // as over nothing.
    const PointerEventData* p = pointer(pointerId < 0 ? 0 : pointerId);
    return p && p->pointerEnter.get() != nullptr;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

Object* EventSystem::currentSelectedGameObject() const {
    Object* o = selected_.get();
    return o && o->activeInHierarchy() ? o : nullptr;
}

void EventSystem::SetSelectedGameObject(Object* obj) {
    BaseEventData data;
    SetSelectedGameObject(obj, data);
}

void EventSystem::SetSelectedGameObject(Object* obj, BaseEventData& data) {
    // Handlers run while the selection is half changed, so a nested change is refused rather than
    // mixed into this one.
    if (selecting_) {
        Logger::Instance().Write(LogType::Error,
                                 "EventSystem: the selection cannot change from inside a select or deselect handler");
        return;
    }
    if (obj && !obj->activeInHierarchy()) obj = nullptr;  // an inactive object cannot hold it
    Object* old = currentSelectedGameObject();
    if (obj == old) {
        // Still assigned, because the stored reference may name an inactive object that
        // currentSelectedGameObject reports as null; clearing the selection then really drops it.
        selected_ = obj;
        return;
    }
    selecting_ = true;
    // OnDeselect may destroy the new object; the Ref then gives null and no OnSelect is sent.
    Ref<Object> next(obj);
    data.selectedObject = old;
    Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Assigned between the two calls: during OnDeselect the old object still counts as selected,
    // during OnSelect the new one does.
    selected_ = next;
    data.selectedObject = next;
    Execute<ISelectHandler>(next.get(), [&](ISelectHandler& h) { h.OnSelect(data); });
    selecting_ = false;
}

void EventSystem::OnObjectDeactivated(const Object& obj) {
    // Without this the object would become selected again on reactivation, since
    // currentSelectedGameObject merely hides inactive ones.
    if (selected_.get() == &obj) selected_ = nullptr;
}

void EventSystem::Process() {
    if (!enabled) return;
    InputState& input = engine_.input();
    bool mouseDown = false;
    for (const Touch& t : input.touches()) {
        if (t.fingerId == 0) mouseDown = true;
        PointerEventData& p = pointers_[t.fingerId];
        p.pointerId = t.fingerId;
        // Must come before the position is overwritten, as it measures from where this pointer was
        // last processed.
        p.delta = t.position - p.position;
        p.position = t.position;
        p.used = false;
        RaycastResult hit = RaycastTop(t.position);
        p.pointerCurrentRaycast = hit;
        switch (t.phase) {
            case TouchPhase::Began:
                // A new press has no earlier position to measure from, so the jump to the touch
                // point is not reported as movement.
                p.delta = {};
                UpdateEnter(p, hit.object);
                ProcessPress(p, hit.object);
                break;
            case TouchPhase::Moved:
                UpdateEnter(p, hit.object);
                ProcessMove(p);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                // The release handlers may destroy the object under the pointer, so it is held by
                // Ref and read again for the hover update.
                Ref<Object> over(hit.object);
                ProcessRelease(p, hit.object);
                if (t.fingerId != 0) {
                    // A lifted finger hovers over nothing: the whole entered chain gets its exits
                    // before the pointer's entry is dropped.
                    UpdateEnter(p, nullptr);
                    pointers_.erase(t.fingerId);
                } else {
                    UpdateEnter(p, over.get());  // the mouse stays, over what it was released on
                }
                break;
            }
        }
    }
    // The mouse hovers when its button is up.
    if (!mouseDown) {
        Vector2 pos = input.mousePosition();
        PointerEventData& p = pointers_[0];
        if (p.position != pos) {
            p.delta = pos - p.position;
            p.position = pos;
            RaycastResult hit = RaycastTop(pos);
            p.pointerCurrentRaycast = hit;
            UpdateEnter(p, hit.object);
        }
    }
}

// Order matters: the old selection is cleared first, so a down handler that selects its own object
// is not undone. The object pressed is the nearest with a down handler, or else the nearest with a
// click handler.
void EventSystem::ProcessPress(PointerEventData& p, Object* hit) {
    p.eligibleForClick = true;
    p.dragging = false;
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;
    Ref<Object> current(hit);
    // A press elsewhere than on the selected object takes the selection away; a selectable pressed
    // takes it in its own down handler.
    if (Object* selected = currentSelectedGameObject(); selected && GetEventHandler<ISelectHandler>(hit) != selected) {
        SetSelectedGameObject(nullptr, p);
    }
    hit = current.get();
    Object* down = GetEventHandler<IPointerDownHandler>(hit);
    if (down) Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    hit = current.get();
    Object* press = down ? down : GetEventHandler<IPointerClickHandler>(hit);
    float now = engine_.time().unscaledTime;
    if (press && press == p.pointerPress.get() && now - p.clickTime < kMultiClickSeconds) {
        ++p.clickCount;
    } else {
        p.clickCount = 1;
    }
    p.clickTime = static_cast<float>(now);
    p.pointerPress = press;
    p.rawPointerPress = hit;
    // Merely a candidate: the drag begins in ProcessMove once the pointer has travelled far
    // enough.
    p.pointerDrag = GetEventHandler<IDragHandler>(hit);
}

void EventSystem::ProcessMove(PointerEventData& p) {
    Object* drag = p.pointerDrag.get();
    if (!drag) return;
    // Compares squared lengths, which avoids a square root. With the default threshold of 10, a
    // move of (6, 8) gives 100 and starts the drag, while (6, 7) gives 85 and does not.
    if (!p.dragging && (p.position - p.pressPosition).SqrMagnitude() >= pixelDragThreshold * pixelDragThreshold) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
    }
    // OnBeginDrag may have destroyed the object or cleared pointerDrag.
    drag = p.pointerDrag.get();
    if (!p.dragging || !drag) return;
    // A drag taken by another object than the pressed one ends the press without a click.
    if (Object* press = p.pointerPress.get(); press && press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        // Cleared so that the release does not send a second up event.
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
    }
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p); });
}

// Sends up, then click, then end-drag, and resets the press state last so that the handlers can
// still read it.
void EventSystem::ProcessRelease(PointerEventData& p, Object* hit) {
    Ref<Object> current(hit);
    Object* press = p.pointerPress.get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    press = p.pointerPress.get();
    Object* clickTarget = GetEventHandler<IPointerClickHandler>(current.get());
    // The press and the release must resolve to the same object. Pressing one button and releasing
    // over another clicks neither.
    if (press && press == clickTarget && p.eligibleForClick) {
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    }
    if (Object* drag = p.pointerDrag.get(); drag && p.dragging) {
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    }
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.pointerDrag = nullptr;
    p.dragging = false;
}

// Hover covers the hit object and its ancestors. Moving from Root/Panel/A to Root/Panel/B exits A
// and enters B, while Panel and Root hear nothing. With no hit there is no common ancestor, so the
// old chain is exited up to its root.
void EventSystem::UpdateEnter(PointerEventData& p, Object* hit) {
    Object* old = p.pointerEnter.get();
    if (old == hit) return;
    // Exit the old chain and enter the new one, up to their common ancestor.
    Object* common = nullptr;
    for (Object* a = old; a && !common; a = ParentOf(a)) {
        for (Object* b = hit; b; b = ParentOf(b)) {
            if (a == b) {
                common = a;
                break;
            }
        }
    }
    Ref<Object> newTarget(hit);
    // Both lists are gathered before any handler runs, since a handler may reparent or destroy
    // objects in the chains. They run from the innermost object outward.
    std::vector<Ref<Object>> exits;
    for (Object* a = old; a && a != common; a = ParentOf(a)) exits.emplace_back(a);
    std::vector<Ref<Object>> enters;
    for (Object* b = hit; b && b != common; b = ParentOf(b)) enters.emplace_back(b);
    p.pointerEnter = newTarget;
    for (auto& e : exits) Execute<IPointerExitHandler>(e.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    for (auto& e : enters) Execute<IPointerEnterHandler>(e.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
}

}  // namespace engine
