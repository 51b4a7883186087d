#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class Engine;
class Object;
class Transform;

// Owns every object and drives the component lifecycle: Awake, OnEnable/OnDisable, Start, the
// per-frame hooks and deferred destruction.
class World {
public:
    static constexpr int kDontDestroyOnLoadScene = 0;

    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return engine_; }

    // A new active object in the active scene, or under a parent.
    Object* CreateObject(std::string name, Transform* parent = nullptr);

    void Destroy(Object* obj, float delay = 0.0f);
    void Destroy(Component* c, float delay = 0.0f);
    void DestroyImmediate(Object* obj);
    void DestroyImmediate(Component* c);
    void DontDestroyOnLoad(Object* obj);

    // Active objects only. A name with '/' is a path from a root.
    Object* Find(std::string_view nameOrPath) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindGameObjectsWithTag(std::string_view tag) const;
    // Every object whose activeInHierarchy matches, or every object, in scene and hierarchy order.
    std::vector<Object*> AllObjects(bool includeInactive) const;
    template <class T>
    T* FindObjectOfType() const;
    std::size_t objectCount() const { return objects_.size(); }

    // Scenes are handles; objects belong to one. Handle 0 holds the objects kept across loads.
    int CreateSceneHandle();
    int activeScene() const { return activeScene_; }
    void SetActiveScene(int handle) { activeScene_ = handle; }
    void DestroySceneObjects(int handle);
    const std::vector<Transform*>& Roots(int sceneHandle) const;
    const std::vector<Transform*>& RootsOf(const Object& obj) const;
    std::vector<Transform*>& MutableRootsOf(const Object& obj);

    // Activation of objects made while loading waits until the load is complete.
    void Hold(Object& obj);
    void Release(Object& obj);

    // Frame phases, called by the engine.
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void ProcessDestroys();
    void BroadcastFocus(bool focus);
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    void DestroyAll();

    // Called by Object, Component and Transform.
    void Attach(Object& obj, Component& c);
    void SetActive(Object& obj, bool active);
    void SetEnabled(Component& c, bool enabled);
    void Reparent(Object& obj, Transform* newParent);

private:
    struct PendingDestroy {
        Ref<Object> object;
        Ref<Component> component;
        double due;
    };
    void RefreshActive(Object& obj);
    void Activated(Object& obj);
    void Deactivated(Object& obj);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void Register(Component& c);
    void Unregister(Component& c);
    void DestroyObjectNow(Object& obj);
    void DestroyComponentNow(Component& c);
    void CallDestroyHooks(Object& obj);
    void CompactLists();
    // The root list of a scene, with roots destroyed since the last look taken out first.
    std::vector<Transform*>& RootList(int sceneHandle) const;
    void DropDestroyedRoots() const;
    template <class F>
    void ForEachComponentSafe(Object& obj, F fn);

    Engine& engine_;
    std::vector<std::unique_ptr<Object>> objects_;
    // Destroyed roots leave their lists in one pass (DropDestroyedRoots) rather than one erase each, so
    // destroying many roots in a frame stays linear; every read of a list drops them first.
    mutable std::map<int, std::vector<Transform*>> roots_;
    mutable std::vector<int> staleRootLists_;
    std::vector<Component*> updates_, lateUpdates_, fixedUpdates_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<PendingDestroy> destroys_;
    std::vector<std::unique_ptr<Object>> graveyard_;  // destroyed, freed at the next compaction
    int iterating_ = 0;                                // loops over components now running
    std::uint64_t nextObjectId_ = 1;
    int nextScene_ = 1;
    int activeScene_ = 0;
    bool listsDirty_ = false;
};

}  // namespace engine

#include "engine/core/Object.h"

namespace engine {
template <class T>
T* World::FindObjectOfType() const {
    for (Object* o : AllObjects(false)) {
        if (T* c = o->GetComponent<T>(); c && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}
}  // namespace engine
