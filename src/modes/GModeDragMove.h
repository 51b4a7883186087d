#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "modes/DragPosition.h"
#include "modes/GModeDragGlide.h"

namespace rv {

// Drag the object onto one of several targets. Coming within m_DistanceClose of a target (the first in
// array order), even mid-drag, takes the object from the finger and glides it there; settling within
// 0.1 of it ends the mode with that target's key. A drop out of reach glides home.
// Serialized: "m_TargetPosition", "m_DistanceClose" (and the glide base's fields).
class GModeDragMove : public GModeDragGlide {
    RV_COMPONENT(GModeDragMove, GModeDragGlide)
public:
    std::vector<DragPosition> m_TargetPosition;
    float m_DistanceClose = 2.0f;

    // Captured, no drag in progress, and within 0.1 of the capturing target.
    bool IsFinish() const override;

    void Update() override;
    void Begin(FinishCallback onFinish) override;

    // Adds each entry of m_TargetPosition without a target.
    std::vector<std::string> SetupProblems() const override;

private:
    // In-plane distance from the object to the target of that entry; none when it has no target.
    std::optional<float> DistanceTo(std::size_t index) const;

    bool b_IsLerpTo = false;
    // Index into m_TargetPosition of the capturing entry.
    std::optional<std::size_t> selectTaget;
};

}  // namespace rv
