#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LoadContext;
class Transform;
}  // namespace engine

namespace rv {

// An authoring tool: GridItem() spaces the object's children evenly on a circle round `Center`. Child
// i (in order) is put back on the object's own place, then turned about the z axis through the
// centre by `SpaceAngle` × i degrees, and with `ResetRotate` its own rotation is then cleared (without
// it every run turns the children on by their angle). A child that is the Center itself stays where it
// is. Nothing happens at run time; tools/AuthorScene runs it over a scene file.
// Serialized: "Center", "SpaceAngle", "ResetRotate".
class GridRotateAround : public engine::Component {
    RV_COMPONENT(GridRotateAround, engine::Component)
public:
    engine::Ref<engine::Transform> Center;
    float SpaceAngle = 0.0f;
    bool ResetRotate = false;

    /// Lays the children out round Center.
    void GridItem();

    /// What the authored setup lacks, one line each (the validator's check).
    std::vector<std::string> SetupProblems() const;
    void CheckSetup(engine::LoadContext& ctx) const;
};

}  // namespace rv
