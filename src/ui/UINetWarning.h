#pragma once

#include "ui/UIWindowBase.h"

namespace rv {

// Tells the player that the network is gone; closes itself in the first frame the device can reach
// the internet again.
class UINetWarning : public UIWindowBase {
    RV_COMPONENT(UINetWarning, UIWindowBase)
public:
    void Update() override;
};

}  // namespace rv
