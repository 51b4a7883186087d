#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "modes/RopeSegment.h"

namespace engine {
class LineRenderer;
class LoadContext;
class Transform;
}  // namespace engine

namespace rv {

// A rope spanning two anchors: a Verlet chain of `segmentLength` points `ropeSegLen` apart, made
// hanging down from `StartPoint`. Each physics step every point but the first moves by its velocity
// plus gravity (0, -0.5) times the fixed step, then `constraintTims` passes put the first point on
// `StartPoint`, the last on `EndPoint` and pull the neighbours back to their rest length. Every frame
// the line renderer of its own object (in world space) gets `lineWidth` and the chain, with straight
// pieces beyond the anchors: trunc(addStartStraightLength / ropeSegLen) points back along
// `StartPoint`'s right axis before the chain, trunc(addEndStraightLength / ropeSegLen) points along
// `EndPoint`'s up axis after it, `ropeSegLen` apart. When the end anchor is destroyed the rope lets
// that end go and hangs from its start (without the end's straight piece).
// Serialized: "StartPoint", "EndPoint", "ropeSegLen", "segmentLength", "lineWidth", "constraintTims",
// "addStartStraightLength", "addEndStraightLength".
class RopeBridge : public engine::Component {
    RV_COMPONENT(RopeBridge, engine::Component)
public:
    static constexpr engine::Vector2 kGravity{0.0f, -0.5f};

    engine::Ref<engine::Transform> StartPoint;
    engine::Ref<engine::Transform> EndPoint;
    float ropeSegLen = 0.25f;
    int segmentLength = 35;
    float lineWidth = 0.1f;
    int constraintTims = 50;
    float addStartStraightLength = 1.0f;
    float addEndStraightLength = 1.0f;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    const std::vector<RopeSegment>& segments() const { return ropeSegments; }

    /// What the authored setup lacks, one line each (logged when it starts; the validator's check).
    std::vector<std::string> SetupProblems() const;
    void CheckSetup(engine::LoadContext& ctx) const;

private:
    void DrawRope();

    engine::Ref<engine::LineRenderer> lineRenderer;
    std::vector<RopeSegment> ropeSegments;
};

}  // namespace rv
