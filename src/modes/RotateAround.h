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

// Sends its object round `Target`: every frame it turns about the world z axis through the target's
// position by `AngleSpeed` degrees (a frame's step, not scaled by the frame time: 360 / AngleSpeed
// frames a circle whatever the frame rate); with `KeepUp` its up axis is then set to the world's up,
// so that it circles without turning.
// Serialized: "Target", "AngleSpeed", "KeepUp".
class RotateAround : public engine::Component {
    RV_COMPONENT(RotateAround, engine::Component)
public:
    engine::Ref<engine::Transform> Target;
    float AngleSpeed = 10.0f;
    bool KeepUp = false;

    void Start() override;
    void Update() override;

    /// What the authored setup lacks, one line each (logged when it starts; the validator's check).
    std::vector<std::string> SetupProblems() const;
    void CheckSetup(engine::LoadContext& ctx) const;
};

}  // namespace rv
