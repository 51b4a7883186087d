#pragma once

#include <string>

#include "dialogue/ActionTask.h"

namespace rv {

// Plays the sound effect "Common:" + "audioKey" once its elapsed time reaches "delay" (at once for 0
// or less), then ends. Parameters: "audioKey" (text), "delay" (seconds, 0).
class PlayAudio : public dialogue::ActionTask {
    RV_DIALOGUE_TYPE(PlayAudio, dialogue::ActionTask)
public:
    std::string audioKey;
    float delay = 0.0f;

    void OnExecute() override;
    void OnUpdate() override;

private:
    void PlayAndEnd();
};

}  // namespace rv
