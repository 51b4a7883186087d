// The settings window: its switches from the stored keys, the edition's groups, its entries and the
// way back to the main menu.
#include <gtest/gtest.h>

#include "core/DeploySettings.h"
#include "core/GameData.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/windows/WindowsFixture.h"
#include "platform/ZephSound2D.h"
#include "ui/UISetting.h"

namespace rv {
namespace {

using windows_testing::WindowsFixture;

class SettingTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        // A main menu stand-in with the start button, so that closing leads somewhere.
        WriteWindow("MainMenu", "", "UIWindowBase");
    }
    UISetting* OpenSetting() {
        UISetting* w = ui->OpenWindow<UISetting>(EUIName::Setting);
        EXPECT_NE(w, nullptr);
        harness->StepSeconds(0.5);  // popped in: taps are taken
        harness->ClearTrace();
        shell->ClearCalls();
        return w;
    }
    static bool Shows(const std::vector<engine::Ref<engine::Object>>& pair, int index) {
        return pair.at(static_cast<std::size_t>(index))->activeInHierarchy();
    }
    // The pair's shown button (the one a tap reaches).
    void TapPair(const std::vector<engine::Ref<engine::Object>>& pair) {
        Tap(Shows(pair, 0) ? *pair[0] : *pair[1]);
    }
    // No window open: a closed settings window opens the menu, so the menu is closed after it.
    void CloseAll() {
        for (int i = 0; i < 2; ++i) {
            ui->CloseAllWindow();
            harness->StepSeconds(0.5);
        }
        ASSERT_EQ(OpenNames(), std::vector<std::string>{});
    }
    int Vibrations() const { return static_cast<int>(shell->CallsNamed("PlayUIImpactFeedback").size()); }
};

TEST_F(SettingTest, EachSwitchShowsItsStoredStateAndFlipsIt) {
    engine::PlayerPrefs::SetInt(ZephSound2D::kMuteSoundEffectKey, 1);
    engine::PlayerPrefs::SetInt(ZephSound2D::kMuteBackgroundKey, 0);
    GameData::SetVibrate(true);
    NewRun();  // the sound service reads its switches once a run
    WriteWindow("MainMenu", "", "UIWindowBase");
    UISetting* w = OpenSetting();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Shows(w->Btn_Audio, 0));
    EXPECT_FALSE(Shows(w->Btn_Audio, 1));
    EXPECT_TRUE(Shows(w->Btn_BGM, 1));
    EXPECT_TRUE(Shows(w->Btn_Vibrate, 1));

    TapPair(w->Btn_Audio);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ZephSound2D::kMuteSoundEffectKey), 0);
    EXPECT_TRUE(Shows(w->Btn_Audio, 1));
    TapPair(w->Btn_BGM);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ZephSound2D::kMuteBackgroundKey), 1);
    EXPECT_TRUE(Shows(w->Btn_BGM, 0));
    TapPair(w->Btn_Vibrate);
    EXPECT_FALSE(GameData::GetVibrate());
    EXPECT_TRUE(Shows(w->Btn_Vibrate, 0));
    // The feedback comes before the switch: the tap that switches vibration off still vibrates.
    EXPECT_EQ(Vibrations(), 3);
    TapPair(w->Btn_Vibrate);
    EXPECT_EQ(Vibrations(), 3) << "off while the button was pressed";
    EXPECT_TRUE(GameData::GetVibrate());
}

TEST_F(SettingTest, TheSoundSwitchSilencesEveryLaterSoundUntilSwitchedOnAgainAcrossARestart) {
    UISetting* w = OpenSetting();
    ASSERT_NE(w, nullptr);
    TapPair(w->Btn_Audio);  // off; its own click sound comes first
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Common:button"});
    harness->ClearTrace();
    TapPair(w->Btn_BGM);
    TapPair(w->Btn_BGM);
    EXPECT_EQ(Sounds(), std::vector<std::string>{}) << "buttons are silent";

    NewRun();
    WriteWindow("MainMenu", "", "UIWindowBase");
    w = OpenSetting();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Shows(w->Btn_Audio, 0)) << "the off look after a restart";
    TapPair(w->Btn_Vibrate);
    EXPECT_EQ(Sounds(), std::vector<std::string>{});
    TapPair(w->Btn_Audio);  // on: the press itself was still silent
    EXPECT_EQ(Sounds(), std::vector<std::string>{});
    TapPair(w->Btn_Vibrate);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Common:button"});
}

TEST_F(SettingTest, TheEditionDecidesTheContactGroupAndThePrivacyButton) {
    struct Case {
        bool audit;
        bool contact;
        bool privacy;
    };
    for (const Case c : {Case{false, true, true}, Case{true, false, true}}) {
        SCOPED_TRACE(c.audit ? "audit edition" : "Chinese Android edition");
        NewRun();
        shell->answers.auditPackage = c.audit;
        UISetting* w = OpenSetting();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Root_ContactUsCN->activeSelf(), c.contact);
        EXPECT_EQ(w->Btn_Privacy->activeSelf(), c.privacy);
        EXPECT_FALSE(w->Root_Falcra->activeSelf());
        EXPECT_FALSE(w->Root_Lumio->activeSelf());
        EXPECT_FALSE(w->Root_Push->activeSelf());
        // Hidden rows leave no gap: the shown rows are evenly stacked.
        std::vector<float> ys;
        for (engine::Transform* row : w->Root_Rows->transform().children()) {
            if (row->gameObject().activeSelf())
                ys.push_back(row->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition().y);
        }
        for (std::size_t i = 1; i < ys.size(); ++i) EXPECT_FLOAT_EQ(ys[i - 1] - ys[i], w->m_RowStep);
    }
}

TEST_F(SettingTest, ClosingOpensTheMainMenuAndTheEntriesLeadOn) {
    UISetting* w = OpenSetting();
    ASSERT_NE(w, nullptr);
    TapNamed(w->gameObject(), "Btn_Close");
    harness->StepSeconds(0.5);
    EXPECT_EQ(OpenNames(), std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Common:button"});

    CloseAll();
    // Privacy: the publisher's page inside the app.
    DeploySettings deploy;
    deploy.publisherWebHost = "https://pages.example.com";
    DeploySettings::SetCurrent(deploy);
    w = OpenSetting();
    Tap(*w->Btn_Privacy);
    EXPECT_EQ(shell->CallsNamed("OpenURL"),
              (std::vector<shell::ScriptedShell::Call>{{"OpenURL", {"https://pages.example.com/showPrivacyPolicyZh", "true"}}}));
    DeploySettings::SetCurrent({});

    // Not verified: back to the menu (only one) and the service's verification screen.
    CloseAll();
    w = OpenSetting();
    Tap(*w->Btn_Certification);
    harness->StepSeconds(0.5);
    EXPECT_EQ(OpenNames(), std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(shell->CallsNamed("MedDoIdAuth").size(), 1u);

    // Verified already: a tip, the window stays.
    engine::PlayerPrefs::SetInt(UISetting::kAuthenticatedKey, 1);
    CloseAll();
    w = OpenSetting();
    Tap(*w->Btn_Certification);
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"Setting", "FloatingTips"}));

    // Account deletion: its window is not there yet, so the menu.
    harness->StepSeconds(3.0);  // the tip has floated away
    CloseAll();
    w = OpenSetting();
    Tap(*w->Btn_LogOut);
    harness->StepSeconds(0.5);
    EXPECT_EQ(OpenNames(), std::vector<std::string>{"MainMenu"});
}

TEST_F(SettingTest, ThePushSwitchFlipsItsStoredFlagAndIgnoresTapsWhileItsClipPlays) {
    UISetting* w = OpenSetting();
    ASSERT_NE(w, nullptr);
    w->Root_Push->SetActive(true);  // as an edition that offers it
    w->ButtonEvent_Push();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UISetting::kPushKey), 1);
    w->ButtonEvent_Push();  // the clip still plays
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UISetting::kPushKey), 1);
    harness->StepSeconds(0.4);
    w->ButtonEvent_Push();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UISetting::kPushKey), 0);
}

}  // namespace
}  // namespace rv
