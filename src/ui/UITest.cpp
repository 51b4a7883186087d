/*
 * Handles a developer window whose buttons change global game settings, after which ShowLabels
 * reads the values back, so the labels show what is stored. A typed level number ends up in
 * OnEndInputLevel both when the field reports the end of editing and when the go button is
 * pressed. Start sets the main menu as what follows closing, and a level jump clears that again
 * before it closes the windows. Update toggles the music pause on a key press and logs the audio
 * state.
 */
#include "ui/UITest.h"

#include <algorithm>
#include <charconv>

#include "core/GameData.h"
#include "core/GameModeType.h"
#include "core/GameSetting.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "level/LevelSetting.h"
#include "platform/ZephSound2D.h"
#include "ui/UIGamePlay.h"
#include "ui/UIManager.h"
#include "ui/UIPreloading.h"

namespace rv {

RV_REGISTER_TYPE(UITest)

void UITest::Describe(engine::TypeBuilder<UITest>& b) {
    b.Field("Label_GM_ABTest", &UITest::Label_GM_ABTest)
        .Field("Label_GM_HintNoVideo", &UITest::Label_GM_HintNoVideo)
        .Field("Input_GM_Level", &UITest::Input_GM_Level)
        .Method("ButtonEvent_GM_ABTest", &UITest::ButtonEvent_GM_ABTest)
        .Method("Button_HintNoVideo", &UITest::Button_HintNoVideo)
        .Method("ButtonEvent_Money", &UITest::ButtonEvent_Money)
        .Method("ButtonEvent_GoLevel", &UITest::ButtonEvent_GoLevel)
        .Method("ButtonEvent_Close", &UITest::ButtonEvent_Close)
        .Method("Close", &UITest::Close);
}

namespace {

// A value that matches no case falls through to "?", so the label still gets a text.
const char* ModeName(GameModeType mode) {
    switch (mode) {
        case GameModeType::Mode_Default:
            return "Mode_Default";
        case GameModeType::Mode_B:
            return "Mode_B";
        case GameModeType::Mode_C:
            return "Mode_C";
        case GameModeType::Mode_OldUser:
            return "Mode_OldUser";
    }
    return "?";
}

// Uses nothing of the window, because it runs as OnCloseOpen at the end of the window's OnDestroy.
void OpenMainMenu() {
    if (UIManager* manager = UIManager::Instance()) manager->OpenWindow(EUIName::MainMenu);
}

}  // namespace

void UITest::Start() {
    ShowLabels();
    if (engine::InputField* field = Input_GM_Level.get()) {
        field->onEndEdit.Connect([self = engine::Ref<UITest>(this)](const std::string& text) {
            if (self) self->OnEndInputLevel(text);
        });
    }
    OnCloseOpen = OpenMainMenu;
}

void UITest::ShowLabels() {
    if (engine::Text* ab = Label_GM_ABTest.get())
        ab->text = GameData::Version_ABTest() + "-" + ModeName(GameData::ABGameType());
    if (engine::Text* hint = Label_GM_HintNoVideo.get())
        hint->text = std::string("HintNoVideo: ") + (GameSetting::GM_HintNoVideo() ? "True" : "False");
}

void UITest::ButtonEvent_GM_ABTest() {
    // Goes to the next mode and wraps after the last: with a count of 4, mode 3 gives (3 + 1) % 4
    // = 0.
    const int next = (static_cast<int>(GameData::ABGameType()) + 1) % kGameModeTypeCount;
    GameData::SetTestModeABType(static_cast<GameModeType>(next));
    // The level list depends on the edition only, so it stays as built.
    ShowLabels();
}

// Turns a 1-based number into a 0-based position. With 20 levels " 7" gives 6, "99" gives 19, and
// "0", "-5" or "abc" give 0. Parsing stops at the first character that is not a digit, so "12x"
// counts as 12, while a number too large for int is an error and gives 0.
int UITest::LevelIndexOf(const std::string& input, int count) {
    int number = 0;
    const char* begin = input.data();
    // std::from_chars does not skip leading blanks, so the loop before it does.
    const char* end = begin + input.size();
    while (begin < end && *begin == ' ') ++begin;
    const auto [last, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || begin == end) number = 0;
    (void)last;
    // std::clamp needs a lower bound no greater than the upper one, and a count of 0 would make
    // the range 0 to -1.
    if (count <= 0) return 0;
    return std::clamp(number - 1, 0, count - 1);
}

void UITest::OnEndInputLevel(const std::string& input) {
    UIManager* manager = UIManager::Instance();
    if (!manager) return;
    const auto setting = LevelSetting::Instance();
    const int count = static_cast<int>(setting->Levels().size());
    // Returns before OnCloseOpen is cleared, so with no levels the window stays open and still
    // leads to the main menu.
    if (count == 0) {
        engine::Debug::LogError("UITest: the catalogue has no level to open");
        return;
    }
    // A jump, not a close: the main menu is not opened on the way.
    OnCloseOpen = nullptr;
    manager->CloseAllWindow();
    auto level = setting->GetLevelByIndex(LevelIndexOf(input, count));
    // Written before the loading window opens, so the start type is in place when OpenLevel runs.
    UIGamePlay::GameLevelStartType = LevelStartType::MainStart;
    manager->OpenWindow<UIPreloading>(EUIName::Preloading,
                                      [&level](UIPreloading& loading) { loading.OpenLevel(level); });
}

void UITest::ButtonEvent_GoLevel() {
    const engine::InputField* field = Input_GM_Level.get();
    // Without a field the empty text is no number, which leads to the first level.
    OnEndInputLevel(field ? field->text() : std::string());
}

void UITest::Button_HintNoVideo() {
    GameSetting::GM_HintNoVideo() = !GameSetting::GM_HintNoVideo();
    ShowLabels();
}

void UITest::ButtonEvent_Money() {
    // Passes the fixed 10000 and not the current amount plus 10000, so repeated presses send the
    // same value.
    GameData::SetCoin(kMoney);
}

void UITest::ButtonEvent_Close() {
    Close();
}

void UITest::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::P)) return;
    // Flips even without an audio module, so the log can show paused = True together with output =
    // none.
    audioPaused_ = !audioPaused_;
    engine::AudioModule* audio = gameObject().world().engine().FindModule<engine::AudioModule>();
    if (audio) {
        if (audioPaused_) {
            audio->PauseMusic();
        } else {
            audio->ResumeMusic();
        }
    }
    const ZephSound2D::BackgroundSource bg = ZephSound2D::BgAudioSource();
    engine::Debug::Log(std::string("UITest audio: paused = ") + (audioPaused_ ? "True" : "False") +
                       ", output = " + (audio && audio->isOpen() ? "open" : "none") +
                       ", music volume = " + std::to_string(bg.volume) +
                       ", MuteSoundEffect = " + (ZephSound2D::MuteSoundEffect() ? "True" : "False") +
                       ", MuteBackground = " + (ZephSound2D::MuteBackground() ? "True" : "False") +
                       ", music playing = " + (bg.isPlaying ? "True" : "False"));
}

}  // namespace rv
