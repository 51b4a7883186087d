/*
 * Fills in a message and schedules the window's own closing from its clip length.
 */
#include "ui/UIFloatingTips.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Text.h"

namespace rv {

RV_REGISTER_TYPE(UIFloatingTips)

void UIFloatingTips::Describe(engine::TypeBuilder<UIFloatingTips>& b) {
    b.Field("Label_Info", &UIFloatingTips::Label_Info);
}

float UIFloatingTips::ClipLength() const {
    const auto* animation = gameObject().GetComponentInChildren<engine::Animation>(true);
    return animation && animation->clip ? animation->clip->length() : 0.0f;
}

void UIFloatingTips::Open(const std::string& txt) {
    if (engine::Text* label = Label_Info.get()) {
        label->text = txt;
    } else {
        // A missing label is only logged; the closing below is still scheduled, so the window does
        // not stay up.
        engine::Debug::LogError("UIFloatingTips '" + gameObject().name() + "': no Label_Info for \"" + txt +
                                "\"");
    }
    const float length = ClipLength();
    if (length <= 0.0f)
        engine::Debug::LogWarning("UIFloatingTips '" + gameObject().name() + "': no animation clip");
    // The method is named as text, so the compiler will not notice if Close is renamed.
    Invoke("Close", length);
}

}  // namespace rv
