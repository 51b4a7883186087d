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
}  // namespace engine

namespace rv {

// A rope hanging from the finger: a Verlet chain of `segmentLength` points `ropeSegLen` apart whose
// first point is held at the pointer's world point (through the main camera). Each physics step every
// other point moves by its velocity plus gravity (0, -1.5) times the fixed step, then 50 passes pull
// the neighbours back to their rest length. Every frame the line renderer of its own object (in world
// space) is given the chain's points and `lineWidth` at both ends.
// Serialized: "ropeSegLen", "segmentLength", "lineWidth".
class Rope : public engine::Component {
    RV_COMPONENT(Rope, engine::Component)
public:
    static constexpr int kConstraintPasses = 50;
    static constexpr engine::Vector2 kGravity{0.0f, -1.5f};

    float ropeSegLen = 0.25f;
    int segmentLength = 35;
    float lineWidth = 0.1f;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    const std::vector<RopeSegment>& segments() const { return ropeSegments; }

    /// What the authored setup lacks, one line each (logged when it starts; the validator's check).
    std::vector<std::string> SetupProblems() const;
    void CheckSetup(engine::LoadContext& ctx) const;

private:
    // The pointer's place in the world; the last one while no main camera can place it.
    engine::Vector2 Anchor();
    void DrawRope();

    engine::Ref<engine::LineRenderer> lineRenderer;
    std::vector<RopeSegment> ropeSegments;
    engine::Vector2 anchor_;
    bool warnedNoCamera_ = false;
};

}  // namespace rv
