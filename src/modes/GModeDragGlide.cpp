/*
 * Eases an object toward a point in frame-sized steps; each step passes through the axis locks,
 * which pin a locked coordinate to the start position.
 */
#include "modes/GModeDragGlide.h"

#include <algorithm>

#include "core/TUtility.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(GModeDragGlide)

void GModeDragGlide::Describe(engine::TypeBuilder<GModeDragGlide>& b) {
    b.Field("LerpSpeed", &GModeDragGlide::LerpSpeed)
        .Field("LockX", &GModeDragGlide::LockX)
        .Field("LockY", &GModeDragGlide::LockY)
        .Field("StartDisable", &GModeDragGlide::StartDisable);
}

void GModeDragGlide::OnHeld() {
    PlayGrabSound();
    TUtility::Vibrate(1);
}

engine::Vector3 GModeDragGlide::Locked(engine::Vector3 p) const {
    if (LockX) p.x = defaultPos.x;
    if (LockY) p.y = defaultPos.y;
    return p;
}

void GModeDragGlide::GlideTo(engine::Vector3 p) {
    // A frame of 0.02 s at rate 10 gives t = 0.2, a fifth of the remaining way; the clamp keeps a
    // long frame from overshooting.
    const float t = std::clamp(engine::Time::deltaTime() * LerpSpeed, 0.0f, 1.0f);
    transform().SetPosition(Locked(engine::Vector3::Lerp(transform().position(), p, t)));
}

}  // namespace rv
