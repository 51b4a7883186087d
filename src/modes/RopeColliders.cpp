/*
 * Keeps an edge collider wrapped round a drawn line. Start secures the collider and finds the
 * line, then Start and LateUpdate both go through Follow, which gathers the line's points in world
 * space, has Outline turn them into a closed band in this object's space, and passes that to the
 * collider only when it differs. A cloned component picks its collider in TakeClonedBand, which
 * has to happen before Start for Start not to add another.
 */
#include "modes/RopeColliders.h"

#include <cstddef>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "modes/PropSetup.h"

namespace rv {

RV_REGISTER_TYPE(RopeColliders)

void RopeColliders::Describe(engine::TypeBuilder<RopeColliders>& b) {
    b.Check(&RopeColliders::CheckSetup).OnClone(&RopeColliders::TakeClonedBand);
}

void RopeColliders::TakeClonedBand(const RopeColliders& original) {
    // The copy of a started rope has a copy of its band already: it takes that one, not a second.
    const engine::EdgeCollider2D* band = original.edgeCollider_.get();
    // An original without a band leaves the clone's ref alone, and Start deals with it.
    if (!band) return;
    const auto theirs = original.gameObject().GetComponents<engine::EdgeCollider2D>();
    const auto mine = gameObject().GetComponents<engine::EdgeCollider2D>();
    // Matches by place in the two lists, so other edge colliders on the object are not mistaken
    // for the band; this relies on the clone listing its colliders in the same order.
    for (std::size_t i = 0; i < theirs.size() && i < mine.size(); ++i)
        if (theirs[i] == band) edgeCollider_ = mine[i];
}

std::vector<std::string> RopeColliders::SetupProblems() const {
    std::vector<std::string> problems;
    if (!GetComponent<engine::LineRenderer>())
        problems.emplace_back("no LineRenderer on the object: there is no rope to follow");
    return problems;
}

void RopeColliders::CheckSetup(engine::LoadContext& ctx) const {
    PropSetup::Report(ctx, SetupProblems());
}

void RopeColliders::Start() {
    PropSetup::Log(*this, "RopeColliders", SetupProblems());
    if (!edgeCollider_) edgeCollider_ = gameObject().AddComponent<engine::EdgeCollider2D>();
    rope = GetComponent<engine::LineRenderer>();
    Follow();
}

void RopeColliders::LateUpdate() {
    Follow();
}

std::vector<engine::Vector2> RopeColliders::Outline(const std::vector<engine::Vector3>& line,
                                                    const engine::Transform& local) {
    const std::size_t n = line.size();
    if (n < 2) return {};
    std::vector<engine::Vector2> out(2 * n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        // The last point has no next one, so it reuses the direction of the final segment.
        const engine::Vector3 a = i + 1 < n ? line[i] - line[i + 1] : line[n - 2] - line[n - 1];
        const engine::Vector3 d = engine::Vector3::Cross(a, {0.0f, 0.0f, 1.0f}).Normalized();
        // The band is laid in the world, so a turned or scaled rope object keeps it round the line.
        out[i] = local.InverseTransformPoint(line[i] + d * kHalfWidth).xy();
        // The second side is filled backwards so the outline runs out and back without crossing:
        // for 3 points, slots 0 to 2 are one side, 5 down to 3 the other, and 6 closes it.
        out[2 * n - 1 - i] = local.InverseTransformPoint(line[i] - d * kHalfWidth).xy();
    }
    out[2 * n] = out[0];
    return out;
}

void RopeColliders::Follow() {
    const engine::LineRenderer* line = rope.get();
    engine::EdgeCollider2D* edge = edgeCollider_.get();
    if (!line || !edge) return;
    points.clear();
    for (int i = 0; i < line->positionCount(); ++i) {
        const engine::Vector3 p = line->GetPosition(i);
        points.push_back(line->useWorldSpace ? p : line->transform().TransformPoint(p));
    }
    std::vector<engine::Vector2> outline = Outline(points, transform());
    // A still rope keeps its shapes, and with them the contacts of what rests on it.
    points2 = std::move(outline);
    // Compares with what the collider holds now, not with the previous outline.
    if (points2 == edge->points()) return;
    edge->SetPoints(points2);
}

}  // namespace rv
