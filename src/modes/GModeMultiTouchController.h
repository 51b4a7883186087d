#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "modes/GModeBase.h"

namespace rv {

class GModeMultiTouchUnit;

// Press-and-hold buttons that each push an object to its place; several can be held at once, so the
// app's multi-touch input is on while the mode runs. Ends with "" in the frame in which the last unit
// becomes finished. Serialized: "units" (and "showTips").
class GModeMultiTouchController : public GModeBase {
    RV_COMPONENT(GModeMultiTouchController, GModeBase)
public:
    std::vector<engine::Ref<GModeMultiTouchUnit>> units;

    // Every unit finished.
    bool IsFinish() const override;

    // Switches the mode and its units off until Begin.
    void Awake() override;
    void Begin(FinishCallback onFinish) override;
    void End(const std::string& key) override;
    // After the units' Update, so that the frame that finishes the last unit also ends the mode.
    void LateUpdate() override;

private:
    bool b_IsFinish = false;
};

}  // namespace rv
