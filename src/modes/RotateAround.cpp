/*
 * Carries the object round a target by a fixed angle per Update and can right it afterwards; the
 * target is looked up each frame, and while there is none the object is left where it is.
 */
#include "modes/RotateAround.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "modes/PropSetup.h"

namespace rv {

RV_REGISTER_TYPE(RotateAround)

void RotateAround::Describe(engine::TypeBuilder<RotateAround>& b) {
    b.Field("Target", &RotateAround::Target)
        .Field("AngleSpeed", &RotateAround::AngleSpeed)
        .Field("KeepUp", &RotateAround::KeepUp)
        .Check(&RotateAround::CheckSetup);
}

std::vector<std::string> RotateAround::SetupProblems() const {
    std::vector<std::string> problems;
    if (!Target) problems.emplace_back("no Target: there is no centre to go round");
    return problems;
}

void RotateAround::CheckSetup(engine::LoadContext& ctx) const {
    PropSetup::Report(ctx, SetupProblems());
}

void RotateAround::Start() {
    PropSetup::Log(*this, "RotateAround", SetupProblems());
}

void RotateAround::Update() {
    const engine::Transform* centre = Target.get();
    if (!centre) return;
    transform().RotateAround(centre->position(), {0.0f, 0.0f, 1.0f}, AngleSpeed);
    // This has to follow the turn, which swings the object's own orientation along with its
    // position; righting it earlier would leave it tilted by one step.
    if (KeepUp) transform().SetUp(engine::Vector3::Up());
}

}  // namespace rv
