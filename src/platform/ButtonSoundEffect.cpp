/*
 * Plays a click sound for a button, a toggle or a plain clickable object. Start subscribes to the
 * widgets found on the same object and OnDestroy unsubscribes; with neither widget present, the
 * pointer click is used instead. The routes meet in PlaySound, which stays silent when
 * Voice::GetVoice() is false.
 */
#include "platform/ButtonSoundEffect.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "platform/Common.h"
#include "platform/Voice.h"

namespace rv {

RV_REGISTER_TYPE(ButtonSoundEffect)

void ButtonSoundEffect::Describe(engine::TypeBuilder<ButtonSoundEffect>& b) {
    b.Field("uiType", &ButtonSoundEffect::uiType).Field("MusicType", &ButtonSoundEffect::MusicType);
}

void ButtonSoundEffect::Start() {
    listening_ = true;
    if (auto* b = GetComponent<engine::Button>()) {
        button_ = b;
        clickConnection_ = b->onClick.Connect([this] {
            // uiType is read at the click, not at Start, so a later change takes effect.
            if (uiType == UiType::Button) PlaySound();
        });
    }
    if (auto* t = GetComponent<engine::Toggle>()) {
        toggle_ = t;
        toggleConnection_ = t->onValueChanged.Connect([this](bool isOn) { OnToggleValueChanged(isOn); });
    }
}

// The handlers capture this object and must not outlive it. A widget that is already gone, or was
// never found, is skipped.
void ButtonSoundEffect::OnDestroy() {
    if (auto* b = button_.get()) b->onClick.Disconnect(clickConnection_);
    if (auto* t = toggle_.get()) t->onValueChanged.Disconnect(toggleConnection_);
}

void ButtonSoundEffect::OnPointerClick(engine::PointerEventData& /*e*/) {
    // A widget's own event decides when it has one.
    if (listening_ && uiType == UiType::Button && !button_ && !toggle_) PlaySound();
}

void ButtonSoundEffect::OnToggleValueChanged(bool isOn) {
    // Only switching on sounds, so changing from one toggle to another is heard once.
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
