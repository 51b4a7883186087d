#pragma once

#include "ui/UIWindowBase.h"

namespace rv {

// How to reach the game's support, with a close button. Callable by name: "ButtonEvent_Close".
class UIContactUs : public UIWindowBase {
    RV_COMPONENT(UIContactUs, UIWindowBase)
public:
    void ButtonEvent_Close();
};

}  // namespace rv
