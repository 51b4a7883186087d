/*
 * Lays children out by putting each on this object's own place and turning it about Center, so the
 * circle's radius is the distance between the two. SetupProblems builds the one list of problems,
 * which CheckSetup reports and GridItem logs when it has no Center. Having no children does not
 * stop GridItem; its loop just has nothing to do.
 */
#include "modes/GridRotateAround.h"

#include <cstddef>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "modes/PropSetup.h"

namespace rv {

RV_REGISTER_TYPE(GridRotateAround)

void GridRotateAround::Describe(engine::TypeBuilder<GridRotateAround>& b) {
    b.Field("Center", &GridRotateAround::Center)
        .Field("SpaceAngle", &GridRotateAround::SpaceAngle)
        .Field("ResetRotate", &GridRotateAround::ResetRotate)
        .Method("GridItem", &GridRotateAround::GridItem)
        .Check(&GridRotateAround::CheckSetup);
}

std::vector<std::string> GridRotateAround::SetupProblems() const {
    std::vector<std::string> problems;
    if (!Center) problems.emplace_back("no Center: the children have no circle to go on");
    if (transform().childCount() == 0) problems.emplace_back("no children to lay out");
    return problems;
}

void GridRotateAround::CheckSetup(engine::LoadContext& ctx) const {
    PropSetup::Report(ctx, SetupProblems());
}

void GridRotateAround::GridItem() {
    const engine::Transform* centre = Center.get();
    if (!centre) {
        PropSetup::Log(*this, "GridRotateAround", SetupProblems());
        return;
    }
    const engine::Vector3 c = centre->position();
    const std::vector<engine::Transform*> children = transform().children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        engine::Transform* child = children[i];
        // A skipped Center still uses up its index: with SpaceAngle 30 and Center as child 1,
        // children 0 and 2 land at 0 and 60 degrees.
        if (child == centre) continue;
        // Starting from the same place each time keeps repeated runs from moving the children
        // further round.
        child->SetLocalPosition({});
        child->RotateAround(c, {0.0f, 0.0f, 1.0f}, SpaceAngle * static_cast<float>(i));
        if (ResetRotate) child->SetLocalRotation(engine::Quaternion::Identity());
    }
}

}  // namespace rv
