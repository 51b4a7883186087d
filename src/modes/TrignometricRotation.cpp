/*
 * Swings the object about the angles it had at Start, computing each frame's angles afresh from
 * the game time instead of adding to the last ones, so no error builds up.
 */
#include "modes/TrignometricRotation.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(TrignometricRotation)

void TrignometricRotation::Describe(engine::TypeBuilder<TrignometricRotation>& b) {
    b.Field("AngleLimit", &TrignometricRotation::AngleLimit)
        .Field("RotationFrequency", &TrignometricRotation::RotationFrequency);
}

void TrignometricRotation::Start() {
    StartRotation = transform().localEulerAngles();
}

engine::Vector3 TrignometricRotation::RotationAt(float t) const {
    // With a limit of 30 and a frequency of 2, an axis peaks at start + 30 when t is about 0.785,
    // since sin(1.57) is 1, and repeats about every 3.14 seconds.
    return StartRotation + engine::Vector3{std::sin(t * RotationFrequency.x) * AngleLimit.x,
                                           std::sin(t * RotationFrequency.y) * AngleLimit.y,
                                           std::sin(t * RotationFrequency.z) * AngleLimit.z};
}

void TrignometricRotation::Update() {
    if (AngleLimit == engine::Vector3{} || RotationFrequency == engine::Vector3{}) return;
    FinalRotation = RotationAt(engine::Time::time());
    transform().SetLocalEulerAngles(FinalRotation);
}

}  // namespace rv
