#pragma once

#include "dialogue/ActionTask.h"
#include "dialogue/BBParameter.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}  // namespace engine

namespace rv {

// Moves a camera's orthographic size (or field of view, for a perspective camera) linearly from its
// value at the start to "FOV" over "time" seconds, then ends; at once for a time of 0 or less, and
// without a camera. Parameters: "target" (a scene object carrying a camera), "FOV" (9), "time" (1).
class CameraFOV : public dialogue::ActionTask {
    RV_DIALOGUE_TYPE(CameraFOV, dialogue::ActionTask)
public:
    dialogue::BBParameter<engine::Ref<engine::Camera>> target;
    float FOV = 9.0f;
    float time = 1.0f;

    void OnExecute() override;
    void OnUpdate() override;

private:
    void Write(float value) const;

    engine::Ref<engine::Camera> camera_;
    float startValue_ = 0.0f;
};

}  // namespace rv
