#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/physics/ICollisionHandler.h"
#include "engine/physics/ICollisionHandler2D.h"
#include "engine/physics/ITriggerHandler.h"
#include "engine/physics/ITriggerHandler2D.h"
#include "modes/CollisionObject.h"
#include "modes/GModeBase.h"

namespace engine {
class Object;
}  // namespace engine

namespace rv {

// Judges what touches the mode's own object first: the first contact (2D or 3D, solid or trigger)
// with a listed target whose key is not empty ends the mode with that key; a contact from a collider
// of a listed object's body counts as that object. `timeToEnd` seconds after Begin it ends with
// `timeEndKey`. It does not switch itself off when created: level content keeps it disabled (or the
// watched objects apart) until its node begins it.
// Serialized: "collisionTargets", "timeToEnd", "timeEndKey" (and "showTips").
class GModeCollision : public GModeBase,
                       public engine::ICollisionHandler2D,
                       public engine::ITriggerHandler2D,
                       public engine::ICollisionHandler,
                       public engine::ITriggerHandler {
    RV_COMPONENT(GModeCollision, GModeBase)
public:
    std::vector<CollisionObject> collisionTargets;
    float timeToEnd = 3.0f;
    std::string timeEndKey;

    // Builds the target table before the first frame (a target listed twice keeps its first key and
    // is reported).
    void Start() override;
    // Starts the time-out.
    void Begin(FinishCallback onFinish) override;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The key of a touching object: its own entry, else the entry of the object of its body.
    std::string KeyOf(const engine::Object* other, const engine::Object* body) const;

    // The key found for the last contact.
    const std::string& collisionKey() const { return collisionKey_; }

private:
    void CheckTargets(engine::LoadContext& ctx) const;
    void Touched(const engine::Object* other, const engine::Object* body);
    engine::Routine TimeOver();

    std::unordered_map<const engine::Object*, std::string> Dic_Collision;
    std::string collisionKey_;
    engine::RoutineHandle Co_TimeOver;
};

}  // namespace rv
