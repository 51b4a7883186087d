/*
 * Simulates a rope held at the pointer and draws it as a line. Start hangs the segments from the
 * first anchor, FixedUpdate moves and constrains them at the physics rate, and Update only draws
 * the latest posNow values. ropeSegments carries the state between them, and Anchor supplies the
 * pointer's world point, kept in anchor_ for when there is no camera.
 */
#include "modes/Rope.h"

#include <optional>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/view/Camera.h"
#include "modes/PropSetup.h"
#include "modes/RopeLine.h"
#include "modes/VerletChain.h"

namespace rv {

RV_REGISTER_TYPE(Rope)

void Rope::Describe(engine::TypeBuilder<Rope>& b) {
    b.Field("ropeSegLen", &Rope::ropeSegLen)
        .Field("segmentLength", &Rope::segmentLength)
        .Field("lineWidth", &Rope::lineWidth)
        .Check(&Rope::CheckSetup);
}

std::vector<std::string> Rope::SetupProblems() const {
    std::vector<std::string> problems = RopeLine::LineProblems(gameObject());
    RopeLine::ChainProblems(segmentLength, ropeSegLen, lineWidth, problems);
    return problems;
}

void Rope::CheckSetup(engine::LoadContext& ctx) const {
    PropSetup::Report(ctx, SetupProblems());
}

void Rope::Start() {
    PropSetup::Log(*this, "Rope", SetupProblems());
    lineRenderer = GetComponent<engine::LineRenderer>();
    // Set before the first Anchor call, which returns this value when there is no main camera.
    anchor_ = transform().position().xy();
    ropeSegments = VerletChain::Hang(Anchor(), segmentLength, ropeSegLen);
}

engine::Vector2 Rope::Anchor() {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        // Anchor runs every fixed step, so the flag keeps a missing camera to one log entry.
        if (!warnedNoCamera_)
            engine::Debug::LogError("Rope '" + gameObject().Path() + "': no main camera to place the pointer");
        warnedNoCamera_ = true;
        return anchor_;
    }
    const engine::Vector2 pointer = engine::Input::mousePosition();
    anchor_ = cam->ScreenToWorldPoint({pointer.x, pointer.y, 0.0f}).xy();
    return anchor_;
}

void Rope::FixedUpdate() {
    VerletChain::Move(ropeSegments, kGravity, engine::Time::fixedDeltaTime());
    // Read once, after the move, so that every pass works with the same point. Correcting one link
    // disturbs its neighbours, which is why the constraint is repeated.
    const engine::Vector2 anchor = Anchor();
    for (int i = 0; i < kConstraintPasses; ++i) VerletChain::Constrain(ropeSegments, ropeSegLen, anchor, std::nullopt);
}

void Rope::Update() {
    DrawRope();
}

void Rope::DrawRope() {
    engine::LineRenderer* line = lineRenderer.get();
    // Without a LineRenderer the rope still simulates but draws nothing.
    if (!line) return;
    std::vector<engine::Vector3> points;
    points.reserve(ropeSegments.size());
    for (const RopeSegment& s : ropeSegments) points.push_back({s.posNow.x, s.posNow.y, 0.0f});
    RopeLine::Draw(*line, lineWidth, std::move(points));
}

}  // namespace rv
