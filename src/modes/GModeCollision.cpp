/*
 * Maps watched objects to result keys and ends the mode on a matching contact. Four physics
 * handlers reduce their contact to two objects, the collider's and its body's, and pass them to
 * Touched, which looks up the key and calls End. Start must have built the table before a contact
 * can match, and Begin starts a time-out that a match cancels.
 */
#include "modes/GModeCollision.h"

#include <set>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"

namespace rv {

RV_REGISTER_TYPE(GModeCollision)

void GModeCollision::Describe(engine::TypeBuilder<GModeCollision>& b) {
    b.Field("collisionTargets", &GModeCollision::collisionTargets)
        .Field("timeToEnd", &GModeCollision::timeToEnd)
        .Field("timeEndKey", &GModeCollision::timeEndKey)
        .Check(&GModeCollision::CheckTargets);
}

void GModeCollision::CheckTargets(engine::LoadContext& ctx) const {
    const engine::Object& self = gameObject();
    if (!self.GetComponent<engine::Collider2D>() && !self.GetComponent<engine::Collider>() &&
        !self.GetComponent<engine::Rigidbody2D>() && !self.GetComponent<engine::Rigidbody>())
        ctx.Error("has no collider or body on its object: no contact can reach it");
    // Repeats are found by object address; the loop carries on after a problem, so one pass
    // reports them all.
    std::set<const engine::Object*> seen;
    for (std::size_t i = 0; i < collisionTargets.size(); ++i) {
        const engine::Object* target = collisionTargets[i].target.get();
        if (!target) {
            ctx.Error("collisionTargets[" + std::to_string(i) + "] has no target");
        } else if (!seen.insert(target).second) {
            ctx.Error("collisionTargets[" + std::to_string(i) + "]: '" + target->name() + "' is listed twice");
        }
    }
}

void GModeCollision::Start() {
    GModeBase::Start();
    engine::LoadContext ctx("GModeCollision on '" + gameObject().Path() + "'", nullptr);
    CheckTargets(ctx);
    Dic_Collision.clear();
    for (const CollisionObject& entry : collisionTargets) {
        // emplace leaves an existing entry alone: the same target listed with "a" and then "b"
        // stays "a".
        if (const engine::Object* target = entry.target.get()) Dic_Collision.emplace(target, entry.key);
    }
}

void GModeCollision::Begin(FinishCallback onFinish) {
    GModeBase::Begin(std::move(onFinish));
    Co_TimeOver = StartCoroutine(TimeOver());
}

engine::Routine GModeCollision::TimeOver() {
    co_await engine::WaitForSeconds(timeToEnd);
    End(timeEndKey);
}

std::string GModeCollision::KeyOf(const engine::Object* other, const engine::Object* body) const {
    auto it = Dic_Collision.find(other);
    // The body is tried only if the collider's own object is not listed. An own entry with an
    // empty key still counts as found, so that contact is ignored even if the body has a key.
    if (it == Dic_Collision.end() && body) it = Dic_Collision.find(body);
    return it == Dic_Collision.end() ? std::string() : it->second;
}

void GModeCollision::Touched(const engine::Object* other, const engine::Object* body) {
    // Stored before the test, so a contact with an unlisted object resets the last key to empty.
    collisionKey_ = KeyOf(other, body);
    if (collisionKey_.empty()) return;
    // Stopped before End, because the finish callback may begin the mode again and start a new
    // time-out, which a later stop would cancel.
    StopCoroutine(Co_TimeOver);
    End(collisionKey_);
}

void GModeCollision::OnCollisionEnter2D(const engine::Collision2D& c) {
    if (!c.collider) return;
    Touched(&c.collider->gameObject(), c.rigidbody ? &c.rigidbody->gameObject() : nullptr);
}

void GModeCollision::OnTriggerEnter2D(engine::Collider2D& other) {
    // A collider without a body gives null, and KeyOf then looks only at the collider's own
    // object.
    const engine::Rigidbody2D* body = other.attachedRigidbody();
    Touched(&other.gameObject(), body ? &body->gameObject() : nullptr);
}

void GModeCollision::OnCollisionEnter(const engine::Collision& c) {
    if (!c.collider) return;
    Touched(&c.collider->gameObject(), c.rigidbody ? &c.rigidbody->gameObject() : nullptr);
}

void GModeCollision::OnTriggerEnter(engine::Collider& other) {
    const engine::Rigidbody* body = other.attachedRigidbody();
    Touched(&other.gameObject(), body ? &body->gameObject() : nullptr);
}

}  // namespace rv
