#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of handlers raised in subscription order. Handlers may subscribe or unsubscribe while the
// signal is being raised: removals take effect at once, additions from the next raise.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Connect(Handler h) {
        Id id = ++lastId_;
        slots_.push_back({id, std::move(h)});
        return id;
    }
    void Disconnect(Id id) {
        for (auto& s : slots_) {
            if (s.id == id) s.handler = nullptr;
        }
        Compact();
    }
    void DisconnectAll() {
        for (auto& s : slots_) s.handler = nullptr;
        Compact();
    }
    bool empty() const {
        for (const auto& s : slots_) {
            if (s.handler) return false;
        }
        return true;
    }

    template <class... A>
    void Raise(A&&... args) {
        ++depth_;
        const std::size_t n = slots_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (slots_[i].handler) {
                Handler h = slots_[i].handler;  // a handler may disconnect itself
                h(args...);
            }
        }
        --depth_;
        Compact();
    }

private:
    struct Slot {
        Id id;
        Handler handler;
    };
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(slots_, [](const Slot& s) { return !s.handler; });
    }
    std::vector<Slot> slots_;
    Id lastId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
