#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace rv {

// One moving object of a click-stop series. An animation on the unit's object (or a child) moves
// `targetObject` while the unit's object is active; the first release of the primary pointer after
// that stops it where it is, switches the unit off and hands the turn back to the controller above.
// Serialized: "targetObject", "targetPosition", "thresholdDistance".
class GModeClickStopUnit : public engine::Component {
    RV_COMPONENT(GModeClickStopUnit, engine::Component)
public:
    engine::Ref<engine::Object> targetObject;
    engine::Ref<engine::Transform> targetPosition;
    float thresholdDistance = 1.0f;

    void OnEnable() override;
    void Update() override;

    // Whether `targetObject` lies within `thresholdDistance` of its mark, in x and y only (inclusive).
    bool IsOnMark() const;

private:
    // A release read in the frame the unit came into play was made before its turn began.
    std::uint64_t m_ActivatedFrame = 0;
};

}  // namespace rv
