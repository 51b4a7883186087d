#pragma once

#include "engine/core/Component.h"
#include "engine/input/EventHandlers.h"

namespace rv {

// Plays the button sound on a clickable object: on a click for a button, on a switch to on for a
// toggle. It listens from its first Start on.
// Fields: "uiType" (0 button, 1 toggle), "MusicType" (0 the normal button sound).
class ButtonSoundEffect : public engine::Component, public engine::IPointerClickHandler {
    RV_COMPONENT(ButtonSoundEffect, engine::Component)
public:
    enum class UiType { Button = 0, Toggle = 1 };
    enum class ButtonType { Nomal = 0 };

    UiType uiType = UiType::Button;
    ButtonType MusicType = ButtonType::Nomal;

    void Start() override;
    void OnPointerClick(engine::PointerEventData& e) override;
    // A toggle's value change; the sound plays for a change to on.
    void OnToggleValueChanged(bool isOn);

private:
    void PlaySound();
    bool listening_ = false;
};

}  // namespace rv
