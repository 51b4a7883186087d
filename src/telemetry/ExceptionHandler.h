#pragma once

#include <string>

#include "engine/core/Component.h"

namespace rv {

// Posts one crash report for every exception and failed assertion in the log stream.
class ExceptionHandler : public engine::Component {
    RV_COMPONENT(ExceptionHandler, engine::Component)
public:
    bool IsHandler = true;
    bool IsQuitWhenException = false;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace rv
