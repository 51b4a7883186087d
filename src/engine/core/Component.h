#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Object;
class Transform;
class Routine;
class RoutineHandle;
template <class T>
class TypeBuilder;

// Which per-frame hooks a component class overrides; only those are called each frame.
struct ComponentCallbacks {
    bool update = true;
    bool lateUpdate = true;
    bool fixedUpdate = true;
};

// Declares a registered component class. Put it first in the class body; define the type with
// RV_REGISTER_TYPE(T) in the class's .cpp, next to `void T::Describe(TypeBuilder<T>& b)`.
#define RV_COMPONENT(T, Parent)                                                                     \
public:                                                                                            \
    using Super = Parent;                                                                          \
    static const ::engine::TypeInfo& StaticType();                                                 \
    static void Describe(::engine::TypeBuilder<T>& b);                                             \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); }                    \
    void* TypeSelf() override { return this; }                                                     \
    ::engine::ComponentCallbacks Callbacks() const override {                                      \
        using Base = ::engine::Component;                                                          \
        return {!std::is_same_v<decltype(&T::Update), void (Base::*)()>,                           \
                !std::is_same_v<decltype(&T::LateUpdate), void (Base::*)()>,                       \
                !std::is_same_v<decltype(&T::FixedUpdate), void (Base::*)()>};                     \
    }                                                                                              \
                                                                                                   \
private:

// Base of everything attached to an object. Lifecycle hooks are called by the world in the order
// the engine contract gives; a component can be switched off with SetEnabled.
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    static const TypeInfo& StaticType();
    static void Describe(TypeBuilder<Component>& b);
    virtual const TypeInfo& GetType() const { return StaticType(); }
    virtual void* TypeSelf() { return this; }
    virtual ComponentCallbacks Callbacks() const { return {}; }

    Object& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const LifeToken& lifeToken() const { return token_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const;

    // Routines: run at once up to their first wait. Stopped when the object is deactivated or the
    // component destroyed, not when the component is disabled.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Delayed calls of methods declared by name in the class's Describe.
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    // Calls a method of the class by name at once; false when the class has none of that name.
    bool CallMethod(std::string_view method, const std::string& arg = {});

    // Hooks, public so that the world and tests can drive them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Object;
    friend class World;
    friend class RoutineScheduler;

    Object* owner_ = nullptr;
    LifeToken token_;
    bool enabled_ = true;
    bool awakened_ = false;
    bool enableCalled_ = false;  // between OnEnable and OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    ComponentCallbacks callbacks_;
    int updateSlot_ = -1;
    int lateUpdateSlot_ = -1;
    int fixedUpdateSlot_ = -1;
    int routineCount_ = 0;
};

}  // namespace engine

// Object completes Component::GetComponent.
#include "engine/core/Object.h"
