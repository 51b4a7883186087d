/*
 * Passes a component's requests to its world and, through that, to the engine's schedulers for
 * coroutines and delayed calls. All of this goes through owner_, which starts out null, so most
 * methods check it and do nothing without an owner. transform and name do not check and need an
 * attached component.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Logger.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace engine {

RV_REGISTER_TYPE(Component)

void Component::Describe(TypeBuilder<Component>&) {}

Component::Component() : token_(MakeLifeToken()) {}

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_->name(); }

void Component::SetEnabled(bool on) {
    if (owner_) {
        owner_->world().SetEnabled(*this, on);
    } else {
        // Without an owner there is no world to tell, so only the flag is recorded.
        enabled_ = on;
    }
}

bool Component::isActiveAndEnabled() const {
    return !destroyed_ && enabled_ && owner_ && owner_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // The test looks at the object's active state, not at enabled_, so a disabled component on an
    // active object can still start coroutines.
    if (!owner_ || destroyed_ || !owner_->activeInHierarchy()) {
        Logger::Instance().Write(LogType::Error, "Coroutine couldn't be started because the game object '" +
                                                     (owner_ ? owner_->name() : std::string()) +
                                                     "' is inactive!");
        return {};
    }
    return owner_->world().engine().routines().Start(*this, std::move(routine));
}

// Stopping and cancelling skip the destroyed_ check that starting makes, so cleanup still works on
// a component already marked destroyed.
void Component::StopCoroutine(const RoutineHandle& handle) {
    if (owner_) owner_->world().engine().routines().Stop(handle.id());
}

void Component::StopAllCoroutines() {
    if (owner_) owner_->world().engine().routines().StopAll(*this);
}

void Component::Invoke(std::string_view method, float delaySeconds) {
    // The -1 fills the place where InvokeRepeating passes its interval.
    if (owner_ && !destroyed_) owner_->world().engine().invokes().Schedule(*this, method, delaySeconds, -1.0f);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    if (owner_ && !destroyed_)
        owner_->world().engine().invokes().Schedule(*this, method, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke() {
    if (owner_) owner_->world().engine().invokes().Cancel(*this);
}

void Component::CancelInvoke(std::string_view method) {
    if (owner_) owner_->world().engine().invokes().Cancel(*this, method);
}

bool Component::IsInvoking(std::string_view method) const {
    return owner_ && owner_->world().engine().invokes().IsPending(*this, method);
}

bool Component::CallMethod(std::string_view method, const std::string& arg) {
    // TypeSelf is virtual and returns the address of the most derived registered class, which can
    // differ from this under multiple inheritance. Lookup and call must be given the same pointer.
    void* self = TypeSelf();
    const MethodInfo* m = GetType().FindMethod(method, self);
    if (!m) return false;
    m->call(self, arg);
    return true;
}

}  // namespace engine
