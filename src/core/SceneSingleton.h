#pragma once

#include <string>

#include "engine/core/LogType.h"
#include "engine/core/Ref.h"

namespace engine {
class Component;
}

namespace rv {

// What a second copy of a persistent single component removes when it finds the first one.
enum class SecondCopy { Object, Root, Component };

// Takes `copy` out: its object, its hierarchy's root object or the component alone, after logging
// `message` with `type`.
void RemoveSecondCopy(engine::Component& copy, SecondCopy removes, engine::LogType type,
                      const std::string& message);

// The one live component of type T that T's static Instance() reaches: set when the component is
// created, cleared when it is destroyed; it reads null once the component is gone.
template <class T>
class SceneSingleton {
public:
    SceneSingleton() = delete;

    static T* Get() { return Slot().get(); }
    // `self` becomes the instance; a later copy replaces an earlier one.
    static void Set(T& self) { Slot() = &self; }
    // For persistent components: `self` becomes the instance unless another copy is live; then `self`
    // logs `message`, removes itself as `removes` says, and false is returned.
    static bool Claim(T& self, SecondCopy removes, engine::LogType type, const std::string& message) {
        if (T* first = Get(); first && first != &self) {
            RemoveSecondCopy(self, removes, type, message);
            return false;
        }
        Set(self);
        return true;
    }
    // Clears the instance when it is `self`.
    static void Clear(const T& self) {
        if (Get() == &self) Slot().reset();
    }

private:
    static engine::Ref<T>& Slot() {
        static engine::Ref<T> slot;
        return slot;
    }
};

}  // namespace rv
