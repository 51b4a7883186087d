#pragma once

#include <string>

#include "dialogue/ActionTask.h"

namespace rv {

// Stops the sound effect "Common:" + "audioKey" and ends. Parameters: "audioKey" (text).
class StopAudio : public dialogue::ActionTask {
    RV_DIALOGUE_TYPE(StopAudio, dialogue::ActionTask)
public:
    std::string audioKey;

    void OnExecute() override;
};

}  // namespace rv
