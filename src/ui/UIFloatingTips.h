#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "ui/UIWindowBase.h"

namespace engine {
class Text;
}  // namespace engine

namespace rv {

// A short message that floats over the screen and closes itself when its animation clip (the default
// clip of the window's Animation) has played.
// Serialized: "Label_Info" and the window fields.
class UIFloatingTips : public UIWindowBase {
    RV_COMPONENT(UIFloatingTips, UIWindowBase)
public:
    engine::Ref<engine::Text> Label_Info;

    // Shows `txt` and closes the window after the length of its clip (at once, logged, without one).
    void Open(const std::string& txt);
    // The length of the window's animation clip; 0 without one.
    float ClipLength() const;
};

}  // namespace rv
