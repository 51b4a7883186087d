#pragma once

#include <memory>

namespace engine {

// Liveness token held by every object and component; observers keep a weak reference to it.
using LifeToken = std::shared_ptr<const char>;
inline LifeToken MakeLifeToken() { return std::make_shared<const char>('\0'); }

// A non-owning reference to an object or component that reads as null once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit from nullptr
    Ref(T* p) : ptr_(p) {   // NOLINT: implicit from a live pointer
        if (p) token_ = p->lifeToken();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : Ref(o.get()) {}  // NOLINT

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Ref(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const char> token_;
};

}  // namespace engine
