/*
 * Runs a rope between two transforms, leaving the chain maths to VerletChain and the line output
 * to RopeLine. Start lays the points; after that each physics step moves and constrains them, and
 * each frame only reads them to build the drawn line. Both paths share ropeSegments and look the
 * anchors up again on each call, so a moved or destroyed anchor counts from the next call. Setup
 * problems are only reported or logged, so the callbacks guard themselves against missing parts.
 */
#include "modes/RopeBridge.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/LineRenderer.h"
#include "modes/PropSetup.h"
#include "modes/RopeLine.h"
#include "modes/VerletChain.h"

namespace rv {

RV_REGISTER_TYPE(RopeBridge)

void RopeBridge::Describe(engine::TypeBuilder<RopeBridge>& b) {
    b.Field("StartPoint", &RopeBridge::StartPoint)
        .Field("EndPoint", &RopeBridge::EndPoint)
        .Field("ropeSegLen", &RopeBridge::ropeSegLen)
        .Field("segmentLength", &RopeBridge::segmentLength)
        .Field("lineWidth", &RopeBridge::lineWidth)
        .Field("constraintTims", &RopeBridge::constraintTims)
        .Field("addStartStraightLength", &RopeBridge::addStartStraightLength)
        .Field("addEndStraightLength", &RopeBridge::addEndStraightLength)
        .Check(&RopeBridge::CheckSetup);
}

std::vector<std::string> RopeBridge::SetupProblems() const {
    std::vector<std::string> problems = RopeLine::LineProblems(gameObject());
    if (!StartPoint) problems.emplace_back("no StartPoint: the rope has nothing to hang from");
    if (!EndPoint) problems.emplace_back("no EndPoint: the rope has nothing to reach");
    RopeLine::ChainProblems(segmentLength, ropeSegLen, lineWidth, problems);
    if (constraintTims < 1)
        problems.push_back(fmt::format("constraintTims is {}: nothing holds the rope together", constraintTims));
    // Zero passes, since it just draws no straight piece.
    if (addStartStraightLength < 0.0f)
        problems.push_back(fmt::format("addStartStraightLength is {}: a straight piece has no negative length",
                                       addStartStraightLength));
    if (addEndStraightLength < 0.0f)
        problems.push_back(fmt::format("addEndStraightLength is {}: a straight piece has no negative length",
                                       addEndStraightLength));
    return problems;
}

void RopeBridge::CheckSetup(engine::LoadContext& ctx) const {
    PropSetup::Report(ctx, SetupProblems());
}

void RopeBridge::Start() {
    PropSetup::Log(*this, "RopeBridge", SetupProblems());
    lineRenderer = GetComponent<engine::LineRenderer>();
    const engine::Transform* start = StartPoint.get();
    // Without a start the chain stays empty, and DrawRope then draws nothing.
    if (!start) return;
    ropeSegments = VerletChain::Hang(start->position().xy(), segmentLength, ropeSegLen);
}

void RopeBridge::FixedUpdate() {
    const engine::Transform* start = StartPoint.get();
    if (!start) return;
    // An end anchor destroyed while the rope runs lets that end go: the rope hangs from its start.
    const engine::Transform* end = EndPoint.get();
    // An empty value tells Constrain to leave the last point free.
    const std::optional<engine::Vector2> last =
        end ? std::optional<engine::Vector2>(end->position().xy()) : std::nullopt;
    VerletChain::Move(ropeSegments, kGravity, engine::Time::fixedDeltaTime());
    // Fixing one pair disturbs the pair before it, so a single pass leaves errors that the repeats
    // shrink. The corrections change posNow but not posOld, so they carry into the next step's
    // velocity.
    for (int i = 0; i < constraintTims; ++i)
        VerletChain::Constrain(ropeSegments, ropeSegLen, start->position().xy(), last);
}

void RopeBridge::Update() {
    DrawRope();
}

void RopeBridge::DrawRope() {
    engine::LineRenderer* line = lineRenderer.get();
    const engine::Transform* start = StartPoint.get();
    const engine::Transform* end = EndPoint.get();
    // The negated comparison also rejects NaN, and it keeps the divisions below from dividing by
    // zero.
    if (!line || !start || ropeSegments.empty() || !(ropeSegLen > 0.0f)) return;
    // The cast drops the fraction: 1.0 / 0.25 gives 4 points, 0.9 / 0.25 = 3.6 gives 3.
    const int before = static_cast<int>(addStartStraightLength / ropeSegLen);
    const int after = end ? static_cast<int>(addEndStraightLength / ropeSegLen) : 0;
    std::vector<engine::Vector3> points;
    // A negative count must become 0 here, because converted to size_t it would ask for a huge
    // reserve.
    points.reserve(ropeSegments.size() + static_cast<std::size_t>(std::max(before, 0) + std::max(after, 0)));
    const engine::Vector2 first = ropeSegments.front().posNow;
    const engine::Vector2 right = start->right().xy();
    // Counts down so that the farthest point comes first and the line runs on into the chain: 4
    // points at 0.25 lie 1.0, 0.75, 0.5 and 0.25 back.
    for (int k = before; k >= 1; --k) {
        const engine::Vector2 p = first - right * (ropeSegLen * static_cast<float>(k));
        points.push_back({p.x, p.y, 0.0f});
    }
    for (const RopeSegment& s : ropeSegments) points.push_back({s.posNow.x, s.posNow.y, 0.0f});
    // The zero fallbacks are never drawn, as `after` is 0 without an end.
    const engine::Vector2 endPos = end ? end->position().xy() : engine::Vector2{};
    const engine::Vector2 up = end ? end->up().xy() : engine::Vector2{};
    for (int k = 1; k <= after; ++k) {
        const engine::Vector2 p = endPos + up * (ropeSegLen * static_cast<float>(k));
        points.push_back({p.x, p.y, 0.0f});
    }
    RopeLine::Draw(*line, lineWidth, std::move(points));
}

}  // namespace rv
