#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "ui/UIWindowBase.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace rv {

// The developer test window: cycles the game mode, jumps to a level by number, switches hints
// without video, adds coins, and pauses the music output with the P key (logging the audio state).
// Its buttons play no sound. Closing it opens the main menu; a level jump does not.
// Serialized: "Label_GM_ABTest", "Label_GM_HintNoVideo", "Input_GM_Level" and the window fields.
// Callable by name: "ButtonEvent_GM_ABTest", "Button_HintNoVideo", "ButtonEvent_Money",
// "ButtonEvent_GoLevel" (the typed number), "ButtonEvent_Close".
class UITest : public UIWindowBase {
    RV_COMPONENT(UITest, UIWindowBase)
public:
    static constexpr int kMoney = 10000;

    engine::Ref<engine::Text> Label_GM_ABTest;
    engine::Ref<engine::Text> Label_GM_HintNoVideo;
    engine::Ref<engine::InputField> Input_GM_Level;

    void ButtonEvent_GM_ABTest();
    // The level of number `input` (1-based; 0 when not a number), clamped to the catalogue, through
    // the loading screen as a main-menu start; every window closes first.
    void OnEndInputLevel(const std::string& input);
    // OnEndInputLevel with the field's text.
    void ButtonEvent_GoLevel();
    void Button_HintNoVideo();
    void ButtonEvent_Money();
    void ButtonEvent_Close();
    // The 0-based catalogue position a typed level number goes to among `count` levels.
    static int LevelIndexOf(const std::string& input, int count);

    void Start() override;
    void Update() override;

private:
    void ShowLabels();
    bool audioPaused_ = false;
};

}  // namespace rv
