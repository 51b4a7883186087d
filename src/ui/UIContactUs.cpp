/*
 * Answers the support window's close button with a sound and a vibration before closing it, and
 * makes that handler and Close callable by name.
 */
#include "ui/UIContactUs.h"

#include "core/TUtility.h"
#include "engine/core/TypeBuilder.h"
#include "platform/Common.h"

namespace rv {

RV_REGISTER_TYPE(UIContactUs)

void UIContactUs::Describe(engine::TypeBuilder<UIContactUs>& b) {
    b.Method("ButtonEvent_Close", &UIContactUs::ButtonEvent_Close).Method("Close", &UIContactUs::Close);
}

void UIContactUs::ButtonEvent_Close() {
    Common::PlaySoundEffect("Common:button");
    TUtility::Vibrate(1);
    Close();
}

}  // namespace rv
