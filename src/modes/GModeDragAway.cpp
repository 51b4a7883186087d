#include "modes/GModeDragAway.h"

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
    return (transform().position() - defaultPos).xy().Magnitude() >= m_DistanceAway;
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
