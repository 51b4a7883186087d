#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/input/PointerEventData.h"

namespace engine {

class Engine;
class Object;
class Raycaster;

// Sends pointer events (down, up, click, begin-drag, drag, end-drag, enter, exit) to enabled
// components of the topmost object under each pointer, found by the registered raycasters.
//
// It also keeps the selected object: a press selects the pressed selectable (Selectable does it when
// interactable) and clears the selection when it lands anywhere else; SetSelectedGameObject sets it
// from code. The object that loses the selection gets OnDeselect, the one that gains it OnSelect
// (enabled components on that object). A destroyed or deactivated object is no longer selected, and
// gets no deselect.
class EventSystem {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    void AddRaycaster(Raycaster* r);
    void RemoveRaycaster(Raycaster* r);
    // Topmost hit of every raycaster, in priority order.
    RaycastResult RaycastTop(Vector2 screenPosition);
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);

    // Where an object shows on the screen: the first resolver that knows it (UI layouts add one),
    // else its position through the main camera. Nothing when neither can place it.
    using ScreenPointResolver = std::function<std::optional<Vector2>(const Object&)>;
    void AddScreenPointResolver(ScreenPointResolver r) { resolvers_.push_back(std::move(r)); }
    std::optional<Vector2> ScreenPointOf(const Object& obj) const;

    // Whether the pointer (-1: the mouse) is over an object that a raycaster found.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    const PointerEventData* pointer(int pointerId) const;

    /// The selected object; null when there is none (or it was destroyed or deactivated).
    Object* currentSelectedGameObject() const;
    /// Selects `obj` (null clears the selection): OnDeselect to the object losing it, then OnSelect to
    /// `obj`. Nothing when `obj` is selected already; refused (logged) from inside those handlers.
    void SetSelectedGameObject(Object* obj);
    /// The same, with the event data handed to the handlers.
    void SetSelectedGameObject(Object* obj, BaseEventData& data);
    /// A select or deselect handler is running.
    bool alreadySelecting() const { return selecting_; }
    /// Called by the world for every object that stops being active.
    void OnObjectDeactivated(const Object& obj);

    float pixelDragThreshold = 10.0f;
    bool enabled = true;

    void Process();

    // The nearest object at or above `start` with an enabled component implementing H.
    template <class H>
    static Object* GetEventHandler(Object* start);
    // Calls `fn` on every enabled component of `obj` implementing H; false when there is none.
    template <class H, class F>
    static bool Execute(Object* obj, F fn);

private:
    void ProcessPress(PointerEventData& p, Object* hit);
    void ProcessMove(PointerEventData& p);
    void ProcessRelease(PointerEventData& p, Object* hit);
    void UpdateEnter(PointerEventData& p, Object* hit);

    Engine& engine_;
    std::vector<Raycaster*> raycasters_;
    std::map<int, PointerEventData> pointers_;
    std::vector<ScreenPointResolver> resolvers_;
    Ref<Object> selected_;
    bool selecting_ = false;
};

}  // namespace engine

#include "engine/core/Object.h"

namespace engine {

template <class H>
Object* EventSystem::GetEventHandler(Object* start) {
    for (Object* o = start; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        for (const auto& c : o->components()) {
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
        }
    }
    return nullptr;
}

template <class H, class F>
bool EventSystem::Execute(Object* obj, F fn) {
    if (!obj) return false;
    Ref<Object> keep(obj);
    std::vector<Ref<Component>> targets;
    for (const auto& c : obj->components()) {
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    }
    for (auto& r : targets) {
        Component* c = r.get();
        if (c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
    }
    return !targets.empty();
}

}  // namespace engine
