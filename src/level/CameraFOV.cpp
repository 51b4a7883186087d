/*
 * Drives a camera's zoom from the elapsed time: OnExecute keeps the camera and its starting value,
 * and OnUpdate works out each new value from those two rather than from the last frame.
 */
#include "level/CameraFOV.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/view/Camera.h"

namespace rv {

RV_REGISTER_DIALOGUE_TYPE(CameraFOV)

void CameraFOV::Describe(engine::TypeBuilder<CameraFOV>& b) {
    b.Field("target", &CameraFOV::target).Field("FOV", &CameraFOV::FOV).Field("time", &CameraFOV::time);
}

void CameraFOV::OnExecute() {
    camera_ = Value(target);
    engine::Camera* camera = camera_.get();
    if (!camera) {
        EndAction(true);
        return;
    }
    startValue_ = camera->orthographic ? camera->orthographicSize : camera->fieldOfView;
    if (time <= 0.0f) {
        Write(FOV);
        EndAction(true);
    }
}

void CameraFOV::OnUpdate() {
    if (!camera_) {
        EndAction(true);
        return;
    }
    const float elapsed = elapsedTime();
    // The clamp keeps a late frame from overshooting: from 5 to 9 over 2 seconds, 0.5 s gives 6
    // and 2.3 s gives 9.
    const float t = std::clamp(elapsed / time, 0.0f, 1.0f);
    Write(startValue_ + (FOV - startValue_) * t);
    if (elapsed >= time) EndAction(true);
}

// Needs a live camera_; both callers check for one first.
void CameraFOV::Write(float value) const {
    engine::Camera* camera = camera_.get();
    if (camera->orthographic) {
        camera->orthographicSize = value;
    } else {
        camera->fieldOfView = value;
    }
}

}  // namespace rv
