#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// The bodies and colliders in one physics world (2D or 3D), and which body each collider belongs to:
// the nearest enabled body on its object or above it, passing over a body being taken out; with none
// it is static. A collider keeps the chain of transforms from its own up to its body's (up to the root
// when static), so that re-parenting is noticed. The world does the engine's side of joining and
// leaving; this keeps the lists and the fields `Body` and `Collider` hold for their world (world_,
// slot_, serial_, host_, layer_, path_, leaving_, colliders_).
template <class World, class Body, class Collider>
class PhysicsRegistry {
public:
    explicit PhysicsRegistry(World& world) : world_(world) {}
    PhysicsRegistry(const PhysicsRegistry&) = delete;
    PhysicsRegistry& operator=(const PhysicsRegistry&) = delete;

    /// The bodies and colliders in the world, in no particular order.
    const std::vector<Body*>& bodies() const { return bodies_; }
    const std::vector<Collider*>& colliders() const { return colliders_; }

    /// Lists a body that joins the world.
    void Add(Body& rb) {
        rb.world_ = &world_;
        rb.slot_ = static_cast<int>(bodies_.size());
        bodies_.push_back(&rb);
    }
    /// Lists a collider that joins the world; its serial orders it within contact pairs.
    void Add(Collider& c) {
        c.world_ = &world_;
        c.serial_ = nextSerial_++;
        c.slot_ = static_cast<int>(colliders_.size());
        colliders_.push_back(&c);
    }
    /// Takes a collider that left the world off the list.
    void Remove(Collider& c) {
        RemoveAt(colliders_, c.slot_);
        c.world_ = nullptr;
    }
    /// Takes a body off the list once its colliders are released (see ReleaseColliders).
    void Remove(Body& rb) {
        RemoveAt(bodies_, rb.slot_);
        rb.colliders_.clear();
        rb.world_ = nullptr;
        rb.leaving_ = false;
    }

    /// For a body being taken out (`leaving_` set): each collider on it that is no longer enabled goes
    /// with its object (`leave`), the others find their next body or become static (`rehome`).
    template <class Leave, class Rehome>
    static void ReleaseColliders(Body& rb, Leave leave, Rehome rehome) {
        std::vector<Ref<Collider>> attached(rb.colliders_.begin(), rb.colliders_.end());
        for (auto& ref : attached) {
            Collider* c = ref.get();
            if (!c || c->host_ != &rb) continue;
            if (!c->isActiveAndEnabled()) {
                // Going with its object: out of the world now rather than static for a moment.
                leave(*c);
            } else {
                rehome(*c);
            }
        }
    }
    /// Whether a collider in this world belongs to another body now than the one it is on (a body
    /// joined or left above it).
    bool HostChanged(const Collider& c) const { return c.world_ == &world_ && FindHost(c) != c.host_; }
    /// The body the collider belongs to now; null for a static one.
    static Body* FindHost(const Collider& c) {
        for (const auto* t = &c.transform(); t; t = t->parent()) {
            for (const auto& comp : t->gameObject().components()) {
                auto* rb = dynamic_cast<Body*>(comp.get());
                if (rb && rb->isActiveAndEnabled() && !rb->leaving_) return rb;
            }
        }
        return nullptr;
    }
    /// Puts the collider on `host` (null: static), noting its layer and the transforms up to the host's.
    static void Link(Collider& c, Body* host) {
        c.host_ = host;
        c.layer_ = c.gameObject().layer();
        c.path_.clear();
        const auto* end = host ? &host->transform() : nullptr;
        for (const auto* t = &c.transform(); t; t = t->parent()) {
            c.path_.push_back(t);
            if (t == end) break;
        }
    }
    /// Takes the collider off its body.
    static void Unlink(Collider& c) {
        c.host_ = nullptr;
        c.path_.clear();
    }
    /// Whether the transforms from the collider up to its body's (or the root) changed since Link.
    static bool PathChanged(const Collider& c) {
        const auto* t = &c.transform();
        for (const auto* step : c.path_) {
            if (t != step) return true;
            t = t->parent();
        }
        // The walk must end at the host's transform, or at the root for a static collider.
        return c.host_ ? false : t != nullptr;
    }
    /// Whether a query with `layerMask` reports the collider (triggers only with `hitTriggers`).
    static bool Accepts(const Collider& c, int layerMask, bool hitTriggers) {
        if (!LayerMask(layerMask).Contains(c.gameObject().layer())) return false;
        return hitTriggers || !c.isTrigger();
    }
    /// The world ends with bodies and colliders still in it (an engine torn down without destroying its
    /// objects): they forget it. The world lets go of its engine objects first.
    void ForgetAll() {
        for (Collider* c : colliders_) {
            c->world_ = nullptr;
            c->host_ = nullptr;
            c->slot_ = -1;
        }
        for (Body* rb : bodies_) {
            rb->world_ = nullptr;
            rb->colliders_.clear();
            rb->slot_ = -1;
        }
        colliders_.clear();
        bodies_.clear();
    }

private:
    // Swap-removes the entry at `slot` and tells the moved entry its new slot.
    template <class T>
    static void RemoveAt(std::vector<T*>& list, int& slot) {
        if (slot < 0 || static_cast<std::size_t>(slot) >= list.size()) return;
        const std::size_t i = static_cast<std::size_t>(slot);
        list[i] = list.back();
        list[i]->slot_ = slot;
        list.pop_back();
        slot = -1;
    }

    World& world_;
    std::vector<Body*> bodies_;
    std::vector<Collider*> colliders_;
    std::uint32_t nextSerial_ = 1;
};

}  // namespace engine
