#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class EdgeCollider2D;
class LineRenderer;
class LoadContext;
class Transform;
}  // namespace engine

namespace rv {

// Makes the rope that the line renderer of its own object draws collide: when it starts it adds a 2D
// edge collider, and then (at once and every frame, after the rope has drawn) it gives that collider a
// closed outline round the line, kHalfWidth to each side of every point, so the rope is a band
// 2 * kHalfWidth world units wide. A line of fewer than two points has no outline. A clone of a started
// rope keeps the copy of its band instead of adding another.
class RopeColliders : public engine::Component {
    RV_COMPONENT(RopeColliders, engine::Component)
public:
    static constexpr float kHalfWidth = 0.2f;

    void Start() override;
    void LateUpdate() override;

    /// The closed outline of a line through the world points `line`, kHalfWidth world units to each
    /// side, in `local`'s space: 2n + 1 points, the first repeated last; none for fewer than two.
    static std::vector<engine::Vector2> Outline(const std::vector<engine::Vector3>& line,
                                                const engine::Transform& local);

    engine::EdgeCollider2D* edgeCollider() const { return edgeCollider_.get(); }
    const std::vector<engine::Vector2>& outline() const { return points2; }

    /// What the authored setup lacks, one line each (logged when it starts; the validator's check).
    std::vector<std::string> SetupProblems() const;
    void CheckSetup(engine::LoadContext& ctx) const;

private:
    void Follow();
    void TakeClonedBand(const RopeColliders& original);

    engine::Ref<engine::LineRenderer> rope;
    engine::Ref<engine::EdgeCollider2D> edgeCollider_;
    std::vector<engine::Vector2> points2;
    std::vector<engine::Vector3> points;
};

}  // namespace rv
