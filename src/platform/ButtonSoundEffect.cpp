#include "platform/ButtonSoundEffect.h"

#include "engine/core/TypeBuilder.h"
#include "platform/Common.h"
#include "platform/Voice.h"

namespace rv {

RV_REGISTER_TYPE(ButtonSoundEffect)

void ButtonSoundEffect::Describe(engine::TypeBuilder<ButtonSoundEffect>& b) {
    b.Field("uiType", &ButtonSoundEffect::uiType).Field("MusicType", &ButtonSoundEffect::MusicType);
}

void ButtonSoundEffect::Start() {
    listening_ = true;
}

void ButtonSoundEffect::OnPointerClick(engine::PointerEventData& /*e*/) {
    if (listening_ && uiType == UiType::Button) PlaySound();
}

void ButtonSoundEffect::OnToggleValueChanged(bool isOn) {
    if (listening_ && uiType == UiType::Toggle && isOn) PlaySound();
}

void ButtonSoundEffect::PlaySound() {
    if (!Voice::GetVoice()) return;
    switch (MusicType) {
        case ButtonType::Nomal:
            Common::PlaySoundEffect("Common:button");
            break;
    }
}

}  // namespace rv
