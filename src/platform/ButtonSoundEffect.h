#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/input/EventHandlers.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

namespace rv {

// Plays the button sound on a clickable object: on a click for a button, on a switch to on for a
// toggle. It listens from its first Start on: to the object's Button or Toggle when it has one (so a
// button that is not interactable stays silent and one pressed from code sounds), else to clicks.
// Fields: "uiType" (0 button, 1 toggle), "MusicType" (0 the normal button sound).
class ButtonSoundEffect : public engine::Component, public engine::IPointerClickHandler {
    RV_COMPONENT(ButtonSoundEffect, engine::Component)
public:
    enum class UiType { Button = 0, Toggle = 1 };
    enum class ButtonType { Nomal = 0 };

    UiType uiType = UiType::Button;
    ButtonType MusicType = ButtonType::Nomal;

    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& e) override;
    // A toggle's value change; the sound plays for a change to on.
    void OnToggleValueChanged(bool isOn);

private:
    void PlaySound();
    bool listening_ = false;
    engine::Ref<engine::Button> button_;
    engine::Ref<engine::Toggle> toggle_;
    std::uint64_t clickConnection_ = 0;
    std::uint64_t toggleConnection_ = 0;
};

}  // namespace rv
