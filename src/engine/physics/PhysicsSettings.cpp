/*
 * Registers the settings type and ties each serialized field name to its member.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

RV_REGISTER_TYPE(PhysicsSettings)

void PhysicsSettings::Describe(TypeBuilder<PhysicsSettings>& b) {
    // These strings are the keys used in the asset, so renaming one cuts existing assets off from
    // its member, while renaming a member alone only needs its pointer changed here.
    b.Field("gravity", &PhysicsSettings::gravity)
        .Field("gravity3D", &PhysicsSettings::gravity3D)
        .Field("velocityIterations", &PhysicsSettings::velocityIterations)
        .Field("positionIterations", &PhysicsSettings::positionIterations)
        .Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers)
        .Field("queriesStartInColliders", &PhysicsSettings::queriesStartInColliders)
        .Field("layers", &PhysicsSettings::layers)
        .Field("ignoreLayerCollisions", &PhysicsSettings::ignoreLayerCollisions)
        .Field("ignoreLayerCollisions3D", &PhysicsSettings::ignoreLayerCollisions3D);
}

}  // namespace engine
