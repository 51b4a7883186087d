/*
 * Turns changes in the object tree into component hooks. An object is active in the hierarchy when
 * its own flag, its hold and its parent allow it; RefreshActive recomputes that and, on a flip,
 * runs the hooks and goes on to the children. Enabled components wait in a queue for Start, and
 * the update passes call those both started and enabled. Because hooks may create, move or destroy
 * things mid-loop, the component loops go by index, update slots are nulled rather than erased,
 * and destroyed objects rest in graveyard_ until CompactLists runs with iterating_ at zero.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/TimeState.h"
#include "engine/input/EventSystem.h"

namespace engine {

namespace {
// Roots returns a reference, so its answer for an unknown scene needs a list that outlives the
// call.
const std::vector<Transform*> kNoRoots;

// Lists a parent before its children, with obj itself first.
void CollectSubtree(Object& obj, std::vector<Object*>& out) {
    out.push_back(&obj);
    for (Transform* c : obj.transform().children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

// The active scene starts as 0 too, so parentless objects made before SetActiveScene land among
// the kept ones.
World::World(Engine& engine) : engine_(engine) { roots_[kDontDestroyOnLoadScene]; }

// Destroy hooks run from here and reach the engine's events, routines and invokes, so those must
// still be alive.
World::~World() { DestroyAll(); }

Object* World::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<Object>(*this, std::move(name), nextObjectId_++);
    Object& o = *obj;
    // The slot is the object's index in objects_, which lets DestroyObjectNow take it out without
    // a search.
    o.slot_ = objects_.size();
    objects_.push_back(std::move(obj));
    if (parent) {
        o.sceneHandle_ = parent->gameObject().sceneHandle_;
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
    } else {
        o.sceneHandle_ = activeScene_;
        RootList(activeScene_).push_back(&o.transform_);
    }
    // Parent and scene are set first because RefreshActive reads the parent: under an inactive
    // parent the new object does not become active.
    RefreshActive(o);
    return &o;
}

// fn returns false to end the walk. The count in iterating_ nests: a component's Update that
// activates an object raises it from 1 to 2, and compaction waits for 0.
template <class F>
void World::ForEachComponentSafe(Object& obj, F fn) {
    // Index loop: hooks may add components; destroyed ones stay in the list until compaction, which
    // waits until no loop runs.
    ++iterating_;
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        if (c->destroyed_) continue;
        if (!fn(*c)) break;
    }
    --iterating_;
}

// On an inactive object this just registers the component; Activated wakes it later.
void World::Attach(Object& obj, Component& c) {
    c.owner_ = &obj;
    c.callbacks_ = c.Callbacks();
    Register(c);
    if (obj.activeInHierarchy_) {
        c.awakened_ = true;
        c.Awake();
        // Awake may have destroyed or disabled the component, deactivated the object or already
        // caused OnEnable, so each of these is checked again.
        if (!c.destroyed_ && c.enabled_ && obj.activeInHierarchy_ && !c.enableCalled_) EnableComponent(c);
    }
}

void World::Register(Component& c) {
    if (c.callbacks_.update) {
        c.updateSlot_ = static_cast<int>(updates_.size());
        updates_.push_back(&c);
    }
    if (c.callbacks_.lateUpdate) {
        c.lateUpdateSlot_ = static_cast<int>(lateUpdates_.size());
        lateUpdates_.push_back(&c);
    }
    if (c.callbacks_.fixedUpdate) {
        c.fixedUpdateSlot_ = static_cast<int>(fixedUpdates_.size());
        fixedUpdates_.push_back(&c);
    }
}

// Leaves a null in place of the component, so a running update loop keeps its indexes;
// CompactLists closes the gaps. The slot of -1 means not listed and makes a second call harmless.
void World::Unregister(Component& c) {
    if (c.updateSlot_ >= 0) updates_[static_cast<std::size_t>(c.updateSlot_)] = nullptr;
    if (c.lateUpdateSlot_ >= 0) lateUpdates_[static_cast<std::size_t>(c.lateUpdateSlot_)] = nullptr;
    if (c.fixedUpdateSlot_ >= 0) fixedUpdates_[static_cast<std::size_t>(c.fixedUpdateSlot_)] = nullptr;
    c.updateSlot_ = c.lateUpdateSlot_ = c.fixedUpdateSlot_ = -1;
    listsDirty_ = true;
}

void World::SetActive(Object& obj, bool active) {
    if (obj.activeSelf_ == active) return;
    obj.activeSelf_ = active;
    RefreshActive(obj);
}

// A flag, not a count: one Release ends any number of Holds.
void World::Hold(Object& obj) {
    obj.held_ = true;
    RefreshActive(obj);
}

void World::Release(Object& obj) {
    obj.held_ = false;
    RefreshActive(obj);
}

// Stops when the effective state does not change, so setting a child active under an inactive
// parent stores its flag but runs no hook. The child is looked at again when the parent activates.
void World::RefreshActive(Object& obj) {
    Transform* p = obj.transform_.parent_;
    bool should = obj.activeSelf_ && !obj.held_ && !obj.destroying_ &&
                  (p == nullptr || p->gameObject().activeInHierarchy_);
    if (should == obj.activeInHierarchy_) return;
    // Stored before the hooks run, since they and the children's own refresh read it.
    obj.activeInHierarchy_ = should;
    if (should) {
        Activated(obj);
    } else {
        Deactivated(obj);
    }
}

void World::Activated(Object& obj) {
    ForEachComponentSafe(obj, [&](Component& c) {
        if (!obj.activeInHierarchy_) return false;  // a hook deactivated the object again
        if (!c.awakened_) {
            c.awakened_ = true;
            c.Awake();
        }
        if (!c.destroyed_ && c.enabled_ && obj.activeInHierarchy_ && !c.enableCalled_) EnableComponent(c);
        return true;
    });
    // Hooks may destroy or move children, so the walk uses a copy of references and skips those
    // that are gone or now have another parent. RefreshActive reads the current state, so children
    // stay inactive if a hook turned this object off again.
    std::vector<Ref<Object>> kids;
    for (Transform* t : obj.transform_.children_) kids.emplace_back(&t->gameObject());
    for (auto& k : kids) {
        if (Object* o = k.get(); o && o->transform_.parent_ == &obj.transform_) RefreshActive(*o);
    }
}

void World::Deactivated(Object& obj) {
    engine_.events().OnObjectDeactivated(obj);
    ForEachComponentSafe(obj, [&](Component& c) {
        if (c.enableCalled_) DisableComponent(c);
        // Routines stop here even for a component that is disabled already; DisableComponent
        // itself does not stop them.
        engine_.routines().StopAll(c);
        return true;
    });
    std::vector<Ref<Object>> kids;
    for (Transform* t : obj.transform_.children_) kids.emplace_back(&t->gameObject());
    for (auto& k : kids) {
        if (Object* o = k.get(); o && o->transform_.parent_ == &obj.transform_) RefreshActive(*o);
    }
}

void World::EnableComponent(Component& c) {
    // Set before the hook, so a nested enable check does not call OnEnable twice.
    c.enableCalled_ = true;
    c.OnEnable();
    // startQueued_ keeps a component from being queued twice when it is disabled and enabled again
    // before its Start.
    if (!c.started_ && !c.startQueued_ && !c.destroyed_) {
        c.startQueued_ = true;
        pendingStart_.emplace_back(&c);
    }
}

void World::DisableComponent(Component& c) {
    c.enableCalled_ = false;
    c.OnDisable();
}

void World::SetEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled || c.destroyed_) return;
    c.enabled_ = enabled;
    // Before Awake or on an inactive object the new flag is just stored; Activated reads it when
    // the object turns active.
    if (!c.awakened_ || !c.owner_->activeInHierarchy_) return;
    if (enabled && !c.enableCalled_) {
        EnableComponent(c);
    } else if (!enabled && c.enableCalled_) {
        DisableComponent(c);
    }
}

// Puts the object last among its new siblings. Without a new parent it becomes a root of the scene
// it is already in, so a child taken off a kept object stays kept.
void World::Reparent(Object& obj, Transform* newParent) {
    Transform& t = obj.transform_;
    if (t.parent_) {
        std::erase(t.parent_->children_, &t);
    } else {
        std::erase(RootList(obj.sceneHandle_), &t);
    }
    t.parent_ = newParent;
    int scene = newParent ? newParent->gameObject().sceneHandle_ : obj.sceneHandle_;
    if (newParent) {
        newParent->children_.push_back(&t);
    } else {
        RootList(scene).push_back(&t);
    }
    if (scene != obj.sceneHandle_) {
        // Objects carry their own scene handle, so the whole subtree has to follow the new
        // parent's scene.
        std::vector<Object*> sub;
        CollectSubtree(obj, sub);
        for (Object* o : sub) o->sceneHandle_ = scene;
    }
    RefreshActive(obj);
}

void World::RunPendingStarts() {
    // Start may enable further components; they go into the emptied queue and start in this same
    // call. Swapping the batch out keeps its iteration valid meanwhile.
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c || c->destroyed_) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->enableCalled_) continue;  // queued again when next enabled
            // Set before Start, so disabling and enabling inside the hook does not queue it a
            // second time.
            c->started_ = true;
            c->Start();
        }
    }
}

void World::RunFixedUpdate() {
    ++iterating_;
    // The count is taken up front, so components registered during the pass wait for the next one,
    // and the index survives the list growing. Null entries are components unregistered since the
    // last compaction.
    const std::size_t n = fixedUpdates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = fixedUpdates_[i];
        if (c && c->started_ && c->enableCalled_) c->FixedUpdate();
    }
    --iterating_;
}

void World::RunUpdate() {
    ++iterating_;
    const std::size_t n = updates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updates_[i];
        if (c && c->started_ && c->enableCalled_) c->Update();
    }
    --iterating_;
}

void World::RunLateUpdate() {
    ++iterating_;
    const std::size_t n = lateUpdates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = lateUpdates_[i];
        if (c && c->started_ && c->enableCalled_) c->LateUpdate();
    }
    --iterating_;
}

// Queues even an undelayed destroy for ProcessDestroys, but marks the object as requested right
// away in that case. A negative delay counts as 0. The queue holds references, so an object
// destroyed before its time reads null and is skipped.
void World::Destroy(Object* obj, float delay) {
    if (!obj || obj->destroying_) return;
    if (delay <= 0.0f) obj->destroyRequested_ = true;
    const double due = engine_.time().frameTime + TimeState::Seconds(std::max(delay, 0.0f));
    destroys_.push_back({Ref<Object>(obj), {}, due});
}

void World::Destroy(Component* c, float delay) {
    if (!c || c->destroyed_) return;
    const double due = engine_.time().frameTime + TimeState::Seconds(std::max(delay, 0.0f));
    destroys_.push_back({{}, Ref<Component>(c), due});
}

// Entries leave the queue before their hooks run, because the hooks may add to it. After 16 passes
// whatever is still due waits for the next call, which bounds hooks that keep destroying new
// objects.
void World::ProcessDestroys() {
    const double now = engine_.time().frameTime;
    // OnDestroy hooks may destroy more; those go in the same pass.
    for (int pass = 0; pass < 16; ++pass) {
        std::vector<PendingDestroy> due;
        for (auto& d : destroys_) {
            // The small tolerance must match the one in the erase below, or an entry would be run
            // and kept, or dropped without running.
            if (d.due <= now + 1e-9) due.push_back(d);
        }
        if (due.empty()) break;
        std::erase_if(destroys_, [now](const PendingDestroy& d) { return d.due <= now + 1e-9; });
        for (auto& d : due) {
            if (Object* o = d.object.get()) DestroyObjectNow(*o);
            if (Component* c = d.component.get()) DestroyComponentNow(*c);
        }
    }
    CompactLists();
}

// The hooks have run when this returns, but the memory stays until the loops end if it is called
// from inside a component loop.
void World::DestroyImmediate(Object* obj) {
    if (!obj) return;
    DestroyObjectNow(*obj);
    CompactLists();
}

void World::DestroyImmediate(Component* c) {
    if (!c) return;
    DestroyComponentNow(*c);
    CompactLists();
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    // Before destroyed_ is set, so OnDisable comes ahead of OnDestroy, which a component that
    // never woke does not get.
    if (c.enableCalled_) DisableComponent(c);
    c.destroyed_ = true;
    if (c.awakened_) c.OnDestroy();
    engine_.routines().StopAll(c);
    engine_.invokes().Cancel(c);
    Unregister(c);
    c.token_.reset();  // references read null from here on
}

// Runs OnDestroy on a parent before its children. OnDisable is not called here because
// DestroyObjectNow has already deactivated the subtree.
void World::CallDestroyHooks(Object& obj) {
    ForEachComponentSafe(obj, [&](Component& c) {
        c.destroyed_ = true;
        if (c.awakened_) c.OnDestroy();
        engine_.routines().StopAll(c);
        engine_.invokes().Cancel(c);
        Unregister(c);
        c.token_.reset();
        return true;
    });
    std::vector<Transform*> kids = obj.transform_.children_;
    for (Transform* k : kids) CallDestroyHooks(k->gameObject());
}

// Order matters: the whole subtree is marked first, so hooks cannot reactivate it or destroy part
// of it again; then come OnDisable, OnDestroy, unlinking and the move to the graveyard.
void World::DestroyObjectNow(Object& obj) {
    if (obj.destroying_) return;
    std::vector<Object*> sub;
    CollectSubtree(obj, sub);
    for (Object* o : sub) {
        o->destroying_ = true;
        o->destroyRequested_ = true;
    }
    if (obj.activeInHierarchy_) {
        obj.activeInHierarchy_ = false;
        Deactivated(obj);  // OnDisable through the subtree
    }
    CallDestroyHooks(obj);
    // Hooks may have re-parented objects out of or into the subtree: take it again.
    sub.clear();
    CollectSubtree(obj, sub);
    Transform& t = obj.transform_;
    if (t.parent_) {
        std::erase(t.parent_->children_, &t);
        t.parent_ = nullptr;
    } else {
        // A root is just flagged here, and its scene noted once. Three roots destroyed in one
        // scene give one entry and a single pass over that list.
        obj.leftRoots_ = true;
        if (std::find(staleRootLists_.begin(), staleRootLists_.end(), obj.sceneHandle_) == staleRootLists_.end())
            staleRootLists_.push_back(obj.sceneHandle_);
    }
    for (Object* o : sub) {
        o->token_.reset();
        std::size_t slot = o->slot_;
        // An object already moved out has an outdated slot, which may now belong to another
        // object.
        if (slot >= objects_.size() || objects_[slot].get() != o) continue;
        // Fills the gap with the last object: removing A from A, B, C moves C to slot 0 and
        // updates its slot_.
        std::swap(objects_[slot], objects_.back());
        objects_[slot]->slot_ = slot;
        // Freed with its components at the next compaction, once no loop over them runs.
        graveyard_.push_back(std::move(objects_.back()));
        objects_.pop_back();
    }
}

// Creates an empty list for a handle not seen before, unlike Roots.
std::vector<Transform*>& World::RootList(int sceneHandle) const {
    DropDestroyedRoots();
    return roots_[sceneHandle];
}

void World::DropDestroyedRoots() const {
    // The dropped objects are still in the graveyard: it is cleared only after this has run.
    for (int handle : staleRootLists_) {
        if (auto it = roots_.find(handle); it != roots_.end())
            std::erase_if(it->second, [](const Transform* t) { return t->gameObject().leftRoots_; });
    }
    staleRootLists_.clear();
}

void World::CompactLists() {
    // Must come before the graveyard is cleared, since it reads the flag from the destroyed
    // objects themselves.
    DropDestroyedRoots();
    if (iterating_ > 0) return;  // a hook destroyed something mid-loop; compacted after the loop
    graveyard_.clear();
    if (!listsDirty_) return;
    listsDirty_ = false;
    // Slots must follow the new indexes: A, null, B becomes A, B, and B's slot goes from 2 to 1.
    auto compact = [](std::vector<Component*>& list, int Component::*slot) {
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->*slot = static_cast<int>(i);
    };
    compact(updates_, &Component::updateSlot_);
    compact(lateUpdates_, &Component::lateUpdateSlot_);
    compact(fixedUpdates_, &Component::fixedUpdateSlot_);
    // Components destroyed on surviving objects are freed here.
    for (auto& o : objects_) {
        std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
}

// Moves the entire tree that contains obj, including its ancestors and siblings, because a scene's
// list holds roots.
void World::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    Object& root = obj->transform_.root().gameObject();
    if (root.sceneHandle_ == kDontDestroyOnLoadScene) return;
    std::erase(RootList(root.sceneHandle_), &root.transform_);
    RootList(kDontDestroyOnLoadScene).push_back(&root.transform_);
    std::vector<Object*> sub;
    CollectSubtree(root, sub);
    for (Object* o : sub) o->sceneHandle_ = kDontDestroyOnLoadScene;
}

int World::CreateSceneHandle() {
    int h = nextScene_++;
    // Called for its side effect: the scene gets an empty list and so is known to DestroyAll.
    RootList(h);
    return h;
}

void World::DestroySceneObjects(int handle) {
    DropDestroyedRoots();
    auto it = roots_.find(handle);
    if (it == roots_.end()) return;
    // Hooks of one root may destroy or change others, so the loop holds references instead of
    // walking the live list.
    std::vector<Ref<Object>> roots;
    for (Transform* t : it->second) roots.emplace_back(&t->gameObject());
    for (auto& r : roots) {
        if (Object* o = r.get()) DestroyObjectNow(*o);
    }
    DropDestroyedRoots();
    // The kept scene is emptied but its entry stays.
    if (handle != kDontDestroyOnLoadScene) roots_.erase(handle);
    CompactLists();
}

const std::vector<Transform*>& World::Roots(int sceneHandle) const {
    DropDestroyedRoots();
    auto it = roots_.find(sceneHandle);
    return it == roots_.end() ? kNoRoots : it->second;
}

const std::vector<Transform*>& World::RootsOf(const Object& obj) const { return Roots(obj.sceneHandle_); }

std::vector<Transform*>& World::MutableRootsOf(const Object& obj) { return RootList(obj.sceneHandle_); }

std::vector<Object*> World::AllObjects(bool includeInactive) const {
    std::vector<Object*> out;
    auto visit = [&](auto& self, Transform* t) -> void {
        Object& o = t->gameObject();
        // Leaving out an inactive object also leaves out its children, which cannot be active
        // under it.
        if (!includeInactive && !o.activeInHierarchy_) return;
        if (o.destroying_) return;
        out.push_back(&o);
        for (Transform* c : t->children_) self(self, c);
    };
    // The active scene first, then the others and the kept objects.
    DropDestroyedRoots();
    if (auto it = roots_.find(activeScene_); it != roots_.end()) {
        for (Transform* t : it->second) visit(visit, t);
    }
    // Goes by ascending handle: with scenes 0, 1, 2 and 2 active, the order is 2, 0, 1.
    for (const auto& [handle, list] : roots_) {
        if (handle == activeScene_) continue;
        for (Transform* t : list) visit(visit, t);
    }
    return out;
}

// For "/A/B/C" the root name is "A" and the rest "B/C". Several roots may share a name, so a
// failed path goes on to the next one. Without a slash the first match at any depth is returned.
Object* World::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        auto slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        for (Object* o : AllObjects(false)) {
            if (o->transform_.parent_ || o->name_ != rootName) continue;
            Transform* t = o->transform_.Find(rest);
            if (t && t->gameObject().activeInHierarchy_) return &t->gameObject();
        }
        return nullptr;
    }
    for (Object* o : AllObjects(false)) {
        if (o->name_ == nameOrPath) return o;
    }
    return nullptr;
}

Object* World::FindWithTag(std::string_view tag) const {
    for (Object* o : AllObjects(false)) {
        if (o->tag_ == tag) return o;
    }
    return nullptr;
}

std::vector<Object*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* o : AllObjects(false)) {
        if (o->tag_ == tag) out.push_back(o);
    }
    return out;
}

void World::BroadcastFocus(bool focus) {
    for (Object* o : AllObjects(false)) {
        ForEachComponentSafe(*o, [&](Component& c) {
            if (c.enableCalled_) c.OnApplicationFocus(focus);
            return true;
        });
    }
}

void World::BroadcastPause(bool paused) {
    for (Object* o : AllObjects(false)) {
        ForEachComponentSafe(*o, [&](Component& c) {
            if (c.enableCalled_) c.OnApplicationPause(paused);
            return true;
        });
    }
}

// Unlike focus and pause, this also reaches disabled components, provided they have awakened and
// their object is active.
void World::BroadcastQuit() {
    for (Object* o : AllObjects(false)) {
        ForEachComponentSafe(*o, [&](Component& c) {
            if (c.awakened_) c.OnApplicationQuit();
            return true;
        });
    }
}

void World::DestroyAll() {
    DropDestroyedRoots();
    // Handles are copied first because DestroySceneObjects erases entries from roots_.
    std::vector<int> handles;
    for (const auto& [h, list] : roots_) handles.push_back(h);
    for (int h : handles) DestroySceneObjects(h);
    // Cleared last, since the destroy hooks above may still have queued work.
    destroys_.clear();
    pendingStart_.clear();
}

}  // namespace engine
