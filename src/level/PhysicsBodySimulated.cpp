/*
 * Switches the simulated flag of the agent's Rigidbody2D in one call; an agent without such a body
 * is reported, yet the task still ends with success.
 */
#include "level/PhysicsBodySimulated.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Rigidbody2D.h"

namespace rv {

RV_REGISTER_DIALOGUE_TYPE(PhysicsBodySimulated)

void PhysicsBodySimulated::Describe(engine::TypeBuilder<PhysicsBodySimulated>& b) {
    b.Field("isSimulated", &PhysicsBodySimulated::isSimulated);
}

void PhysicsBodySimulated::OnExecute() {
    if (auto* body = agentAs<engine::Rigidbody2D>()) {
        body->SetSimulated(isSimulated);
    } else {
        Report("the agent has no Rigidbody2D");
    }
    EndAction(true);
}

}  // namespace rv
