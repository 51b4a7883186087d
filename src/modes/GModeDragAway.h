#pragma once

#include "modes/GModeDragGlide.h"

namespace rv {

// Pull the object away from where it lies: letting go at m_DistanceAway or more from the start ends
// the mode with the empty key; a release short of it glides the object home. Judged only on release.
// Serialized: "m_DistanceAway" (and the glide base's fields).
class GModeDragAway : public GModeDragGlide {
    RV_COMPONENT(GModeDragAway, GModeDragGlide)
public:
    float m_DistanceAway = 2.0f;

    // No drag in progress and at least m_DistanceAway (in the plane) from the start.
    bool IsFinish() const override;

    void Update() override;

protected:
    void OnLetGo() override;
};

}  // namespace rv
