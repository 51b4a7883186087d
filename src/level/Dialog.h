#pragma once

#include <memory>

#include "dialogue/ActionTask.h"

namespace rv {

class LocalizatoinConfig;

// Shows a line in the dialogue box's speech bubble and ends once the box reports it over: typed out,
// then `overDelay` seconds more (the bubble goes then when the delay is positive).
// Parameters: "dialogText" (localized text asset; null shows an empty line), "dialogArrowLeft"
// (true), "overDelay" (seconds, 2).
class Dialog : public dialogue::ActionTask {
    RV_DIALOGUE_TYPE(Dialog, dialogue::ActionTask)
public:
    std::shared_ptr<LocalizatoinConfig> dialogText;
    bool dialogArrowLeft = true;
    float overDelay = 2.0f;

    void OnExecute() override;
};

}  // namespace rv
