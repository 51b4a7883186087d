#include "modes/GModeDragAway.h"

#include <algorithm>

#include "core/TUtility.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(GModeDragAway)

void GModeDragAway::Describe(engine::TypeBuilder<GModeDragAway>& b) {
    b.Field("m_DistanceAway", &GModeDragAway::m_DistanceAway);
}

bool GModeDragAway::IsFinish() const {
    if (b_IsDrag) return false;
    // A finger that carried the object past the screen's edge threw it far enough even though the
    // object itself stopped in reach.
    const float shown = (transform().position() - defaultPos).xy().Magnitude();
    const float thrown = (wantedPos - defaultPos).xy().Magnitude();
    return std::max(shown, thrown) >= m_DistanceAway;
}

void GModeDragAway::Update() {
    if (b_IsDrag || IsFinish()) return;
    GlideTo(defaultPos);
}

void GModeDragAway::OnLetGo() {
    if (IsFinish()) {
        TUtility::Vibrate(2);
        End("");
    }
}

}  // namespace rv
