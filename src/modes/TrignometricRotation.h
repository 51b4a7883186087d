#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace rv {

// A wobble: every frame the local Euler angles are the start angles plus, about each axis,
// sin(t × RotationFrequency) × AngleLimit (degrees; t the game time in seconds). Nothing moves while
// either vector is zero. Serialized: "AngleLimit", "RotationFrequency".
class TrignometricRotation : public engine::Component {
    RV_COMPONENT(TrignometricRotation, engine::Component)
public:
    engine::Vector3 AngleLimit;
    engine::Vector3 RotationFrequency;

    // Records the start angles.
    void Start() override;
    void Update() override;

    // The angles of game time t.
    engine::Vector3 RotationAt(float t) const;
    engine::Vector3 startRotation() const { return StartRotation; }

private:
    engine::Vector3 FinalRotation;
    engine::Vector3 StartRotation;
};

}  // namespace rv
