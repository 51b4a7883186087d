// The in-level HUD over fixture levels loaded as the loading screen loads them: the run's start, the
// stage points, the tip, the result, progress, the three buttons and the skin offer.
#include "ui/UIGamePlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/DialogueTreeController.h"
#include "engine/render/Sprite.h"
#include "game/hud/HudFixture.h"
#include "level/ELevelMode.h"
#include "skins/SkinConfig.h"

namespace rv {
namespace {

using engine::Json;
using hud_testing::FixtureLevel;

// Plays fixture levels through the window manager, the game manager and a scripted shell, then
// reads the outcome from the HUD's widgets, the stored GameData, the trace and the forwarded
// analytics events. Each level has three stages ended by taps on Tap1, Tap2 and Tap3; a stage
// whose key is "fail" loses the level. Looped cases begin with Fresh, and whatever a case needs
// stored or written has to follow Fresh and precede Play. Exact lists of events work because
// earlier ones are cleared just before the step under test. A scene load replaces the HUD and the
// manager, so they are fetched again afterwards.
class UIGamePlayTest : public hud_testing::HudFixture {};

TEST_F(UIGamePlayTest, StartShowsTheLevelNumberPointsAndTheTipOfTheFirstMechanic) {
    struct Case {
        SystemLanguage language;
        int level;
        std::string label;
        std::string tip;
    };
    const Case cases[] = {
        {SystemLanguage::Chinese, 0, "第1关", "把物品拖到合适的位置"},
        {SystemLanguage::English, 0, "Level 1", "Drag things to where they belong"},
        {SystemLanguage::English, 2, "Level 3", "Turn the wheels to dial the right code"},
    };
    // The mechanics of the three levels that SetUp writes, by level index. Level 2 has mode 13, so
    // its icon key ends in tips_icon_13. Keep this in step with the fixture's catalogue.
    const int modes[] = {1, 5, 13};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Fresh();
        SettingAsset::SetCurrentLanguage(c.language);
        // Drops what setting up the fixture sent, so the list compared below holds just the events
        // of this start.
        analytics->ClearCalls();
        Play(c.level);

        EXPECT_EQ(Hud()->Label_Level->text, c.label);
        EXPECT_EQ(Points(), (std::vector<bool>{true, false, false}))
            << "one point a stage, the first reached";
        // The first stage begins with its mechanic: its tip request during the start is served after it.
        EXPECT_EQ(Hud()->Label_Tips->text, c.tip);
        const std::string icon = "Texture/UI/GamePlay/TipsIcons#tips_icon_" + std::to_string(modes[c.level]);
        EXPECT_EQ(Hud()->Im_Tips->sprite, engine::Sprite::Load(harness->engine().assets(), icon));
        EXPECT_TRUE(Shown(TipsPanel()));
        EXPECT_TRUE(Hud()->b_IsShowTips);
        EXPECT_TRUE(Shown(Hud()->Btn_Replay.get()));
        EXPECT_TRUE(Shown(Hud()->Btn_Hint.get()));
        EXPECT_TRUE(Shown(Hud()->Btn_Skip.get()));
        EXPECT_FALSE(Shown(HintDrawing()));

        // Starting the level uses up the requested start kind: it moves to lastStartType and the
        // request goes back to None. A request left standing would be taken again by the next
        // level scene.
        EXPECT_EQ(UIGamePlay::GameLevelStartType, LevelStartType::None);
        EXPECT_EQ(UIGamePlay::lastStartType, LevelStartType::MainStart);
        EXPECT_FALSE(Hud()->b_IsShowHint);
        // Levels are reported as 1001 plus their index, so index 2 gives "level_started:1003",
        // while the label shows index plus one, "Level 3".
        EXPECT_EQ(Forwarded(), (std::vector<std::string>{"level_started:" + std::to_string(1001 + c.level)}));
        EXPECT_EQ(WindowsOpened(), (std::vector<std::string>{"GamePlay"}));
    }
}

TEST_F(UIGamePlayTest, ADragAwayLevelShowsItsOwnTipNotTheOneOfDraggingIntoPlace) {
    WriteLevels({{static_cast<int>(ELevelMode::DragAway), "", "HudLevel"}});
    for (const auto& [language, tip] : {std::pair{SystemLanguage::English, "Drag things aside to look beneath"},
                                        std::pair{SystemLanguage::Chinese, "把东西拖开，看看下面有什么"}}) {
        Fresh();
        // Fresh runs SetUp, which writes the default three levels again, so the single drag-away
        // level has to be written after it in each pass.
        WriteLevels({{static_cast<int>(ELevelMode::DragAway), "", "HudLevel"}});
        SettingAsset::SetCurrentLanguage(language);
        Play(0);
        EXPECT_EQ(Hud()->Label_Tips->text, tip);
        // The icon key ends in the mode's number, as for the other mechanics, which is 14 for this
        // one.
        EXPECT_EQ(Hud()->Im_Tips->sprite,
                  engine::Sprite::Load(harness->engine().assets(), "Texture/UI/GamePlay/TipsIcons#tips_icon_14"));
    }
    // A level of this mechanic must also load and start without logging an error.
    EXPECT_EQ(log.Messages(engine::LogType::Error), std::vector<std::string>{});
}

TEST_F(UIGamePlayTest, ButtonsAndTipWaitHiddenUntilAMechanicBegins) {
    // HudTalk is a scene whose first stage opens with talk, which leaves a gap between the HUD
    // opening and the first mechanic beginning.
    WriteLevels({{4, "", "HudTalk"}});
    SettingAsset::SetCurrentLanguage(SystemLanguage::English);
    Play(0);
    // The first stage talks before its mechanic begins.
    EXPECT_FALSE(Shown(TipsPanel()));
    EXPECT_FALSE(Shown(Hud()->Btn_Replay.get()));
    EXPECT_FALSE(Shown(Hud()->Btn_Hint.get()));
    EXPECT_FALSE(Shown(Hud()->Btn_Skip.get()));
    EXPECT_FALSE(Hud()->b_IsShowTips);
    // The text is already in place while the panel is hidden, so showing the panel later needs no
    // new text.
    EXPECT_EQ(Hud()->Label_Tips->text, "Rub away to see what lies beneath");

    harness->StepSeconds(1.5);
    // Checked before the widgets: if the talk takes longer than the 1.5 seconds stepped, the test
    // stops here and not at a misleading button check.
    ASSERT_EQ(harness->TraceEvents("mode_begin").size(), 1u);
    EXPECT_TRUE(Shown(TipsPanel()));
    EXPECT_TRUE(Shown(Hud()->Btn_Replay.get()));
    EXPECT_TRUE(Shown(Hud()->Btn_Hint.get()));
    EXPECT_TRUE(Shown(Hud()->Btn_Skip.get()));
}

TEST_F(UIGamePlayTest, RestartKindsAreForwardedAsRestarts) {
    struct Case {
        LevelStartType start;
        std::string event;
    };
    // Both kinds of replay after a loss count as restarts. A replay after a win and one asked for
    // during play are forwarded as plain starts. All four play index 1, hence 1002.
    const Case cases[] = {
        {LevelStartType::FailAutoReplay, "level_restarted:1002"},
        {LevelStartType::FailClickReplay, "level_restarted:1002"},
        {LevelStartType::WinReplay, "level_started:1002"},
        {LevelStartType::GamePlayReplay, "level_started:1002"},
    };
    for (const Case& c : cases) {
        // Two cases share each event text, so the number of the start kind is added to tell them
        // apart in a failure.
        SCOPED_TRACE(c.event + " " + std::to_string(static_cast<int>(c.start)));
        Fresh();
        analytics->ClearCalls();
        Play(1, c.start);
        EXPECT_EQ(Forwarded(), (std::vector<std::string>{c.event}));
        EXPECT_EQ(UIGamePlay::lastStartType, c.start);
        EXPECT_EQ(UIGamePlay::GameLevelStartType, LevelStartType::None);
    }
}

TEST_F(UIGamePlayTest, PointsLightStageByStageAndTheResultComesAfterTheThirdWin) {
    Play(0);
    Tap("Tap1");
    EXPECT_EQ(Points(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Open(EUIName::GameOver), nullptr);
    Tap("Tap2");
    // A point lights when its stage begins, not when it is won. All three are therefore lit here
    // with the last stage still to play, and neither a result window nor a level_end event may
    // exist yet.
    EXPECT_EQ(Points(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Open(EUIName::GameOver), nullptr);
    EXPECT_TRUE(harness->TraceEvents("level_end").empty());
    // Removes the level_started event, so the list read after the last tap holds just what the win
    // sends.
    analytics->ClearCalls();
    Tap("Tap3");

    auto* result = Open<UIGameOver>(EUIName::GameOver);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->b_IsWin);
    EXPECT_TRUE(result->Is_UpdateLevelIndex) << "a first clear";
    // The HUD is gone once the result is open, so Hud() must not be dereferenced after the third
    // win.
    EXPECT_EQ(Hud(), nullptr) << "the HUD closed";
    const auto ends = harness->TraceEvents("level_end");
    ASSERT_EQ(ends.size(), 1u);
    // Time and frame are copied from the event itself because they depend on the run. Comparing
    // the whole object also fails on a field that is missing or added.
    EXPECT_EQ(ends[0], (Json{{"t", ends[0]["t"]},
                             {"frame", ends[0]["frame"]},
                             {"ev", "level_end"},
                             {"level", 0},
                             {"win", true},
                             {"firstClear", true}}));
    // Both values now point at the next level: clearing index 0 stores 1 as progress and as the
    // level to play.
    EXPECT_EQ(GameData::GetLevelIndex(), 1);
    EXPECT_EQ(GameData::GetLevelLastPlay(), 1);
    EXPECT_EQ(Forwarded(), (std::vector<std::string>{"level_complete:1001"}));
    const auto closes = harness->TraceEvents("window_close");
    ASSERT_FALSE(closes.empty());
    // The HUD has to be the first window to close after the level is won.
    EXPECT_EQ(closes[0]["window"], "GamePlay");
}

TEST_F(UIGamePlayTest, ALossInStageTwoOpensTheResultAtOnce) {
    Play(0);
    Tap("Tap1");
    // The key is read when the mechanic ends, so it has to be set before the tap. Setting it after
    // Tap1 leaves the first stage a win.
    SetStageKey(2, "fail");
    analytics->ClearCalls();
    Tap("Tap2");

    auto* result = Open<UIGameOver>(EUIName::GameOver);
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->b_IsWin);
    EXPECT_FALSE(result->Is_UpdateLevelIndex);
    EXPECT_EQ(Hud(), nullptr);
    const auto ends = harness->TraceEvents("level_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["level"], 0);
    EXPECT_EQ(ends[0]["win"], false);
    EXPECT_EQ(ends[0]["firstClear"], false);
    EXPECT_EQ(GameData::GetLevelIndex(), 0) << "a loss moves nothing";
    // A loss sends its own event and no level_complete, just as it leaves the stored index at 0.
    EXPECT_EQ(Forwarded(), (std::vector<std::string>{"level_failed:1001"}));
    // Trees counts from zero, so entry 2 is stage three. A loss in stage two must not let the run
    // go on into it.
    EXPECT_FALSE(Manager()->Trees[2]->IsRunning());
}

TEST_F(UIGamePlayTest, OnlyAWinOfTheLevelAtTheStoredIndexIsAFirstClear) {
    struct Case {
        const char* what;
        int storedIndex;
        int level;
        bool firstClear;
        int indexAfter;
    };
    // The stored index names the next level to clear. Playing level 1 with 1 stored is a first
    // clear and stores 2; playing level 0 with 2 stored changes nothing. A stored 3 is past the
    // last of the three levels, so no level matches it.
    const Case cases[] = {
        {"the next level", 1, 1, true, 2},
        {"an older level again", 2, 0, false, 2},
        {"the last level again", 3, 2, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Has to follow Fresh, which empties the data folder, and precede the win, which compares
        // the level with this value.
        GameData::SetLevelIndex(c.storedIndex);
        Play(c.level);
        for (int stage = 1; stage <= 3; ++stage) Tap("Tap" + std::to_string(stage));
        auto* result = Open<UIGameOver>(EUIName::GameOver);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->Is_UpdateLevelIndex, c.firstClear);
        EXPECT_EQ(GameData::GetLevelIndex(), c.indexAfter);
        const auto ends = harness->TraceEvents("level_end");
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0]["firstClear"], c.firstClear);
        EXPECT_EQ(ends[0]["level"], c.level);
    }
}

// Calls the progress step directly, with no scene loaded, to cover ends of the catalogue and start
// kinds that taps alone would reach slowly. It checks the two stored indexes, the clear count, the
// events and the level's statistics together.
TEST_F(UIGamePlayTest, UpdateLevelIndexMovesProgressOnOnce) {
    struct Case {
        const char* what;
        int storedIndex;
        int level;
        LevelStartType start;
        int indexAfter;
        int lastPlayAfter;
        int clearTimesAfter;
        std::vector<std::string> forwarded;
    };
    // The catalogue has three levels, so after level 2 the stored index rests at 3 while the last
    // played level wraps to 0. The clear count rises to 1 when the last level is finished from
    // MainStart or WinContinue, but not in a WinReplay. The completed_all_levels event goes with
    // the first clear alone and comes before level_complete.
    const std::vector<Case> cases = {
        {"first clear of the first level", 0, 0, LevelStartType::MainStart, 1, 1, 0, {"level_complete:1001"}},
        {"an older level replayed", 2, 0, LevelStartType::WinReplay, 2, 1, 0, {"level_complete:1001"}},
        {"the last level cleared for the first time",
         2,
         2,
         LevelStartType::MainStart,
         3,
         0,
         1,
         {"completed_all_levels", "level_complete:1003"}},
        {"the last level again", 3, 2, LevelStartType::WinContinue, 3, 0, 1, {"level_complete:1003"}},
        {"the last level again in a replay",
         3,
         2,
         LevelStartType::WinReplay,
         3,
         0,
         0,
         {"level_complete:1003"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        GameData::SetLevelIndex(c.storedIndex);
        GameData::SetLevelLastPlay(c.level);
        // With no level loaded, the current level and the start kind are put straight into the
        // statics that a played level would have filled.
        GameManager::CurrentLevel = Level(c.level);
        UIGamePlay::lastStartType = c.start;
        // Records a play first, as for a level that was really started. The statistics must
        // afterwards hold exactly one entry for this level, marked as cleared.
        LevelDataManager::Instance()->AddPlayTimes(c.level);
        analytics->ClearCalls();

        UIGamePlay::UpdateLevelIndex();

        EXPECT_EQ(GameData::GetLevelIndex(), c.indexAfter);
        EXPECT_EQ(GameData::GetLevelLastPlay(), c.lastPlayAfter);
        EXPECT_EQ(GameData::GetLevelClearTimes(), c.clearTimesAfter);
        EXPECT_EQ(Forwarded(), c.forwarded);
        // The statistics are stored as JSON text, so parsing them checks what was saved and not
        // just what the component holds in memory.
        const Json stats = Json::parse(GameData::GetLevelData());
        ASSERT_EQ(stats["List_Data"].size(), 1u);
        EXPECT_EQ(stats["List_Data"][0]["Key"], c.level);
        EXPECT_EQ(stats["List_Data"][0]["IsClear"], true);
    }
}

TEST_F(UIGamePlayTest, AHintReplayShowsTheHintWithTheFirstTipAndKeepsHintAndSkipHidden) {
    struct Case {
        LevelStartType start;
        bool hint;
    };
    // The second kind is the counterpart: also a replay after a loss, but without a hint, so the
    // drawing stays hidden and both paid buttons appear.
    for (const Case& c :
         {Case{LevelStartType::GameOverHintReplay, true}, Case{LevelStartType::FailClickReplay, false}}) {
        SCOPED_TRACE(static_cast<int>(c.start));
        Fresh();
        Play(0, c.start);
        EXPECT_EQ(Hud()->b_IsShowHint, c.hint);
        EXPECT_EQ(Shown(HintDrawing()), c.hint);
        EXPECT_TRUE(Shown(TipsPanel()));
        EXPECT_TRUE(Shown(Hud()->Btn_Replay.get()));
        // With the hint already on show there is nothing left to buy, and skip is held back along
        // with it. Replay stays in both cases.
        EXPECT_EQ(Shown(Hud()->Btn_Hint.get()), !c.hint);
        EXPECT_EQ(Shown(Hud()->Btn_Skip.get()), !c.hint);
        // The next stage's tip keeps them as they are.
        Tap("Tap1");
        EXPECT_EQ(Shown(Hud()->Btn_Hint.get()), !c.hint);
        EXPECT_EQ(Shown(Hud()->Btn_Skip.get()), !c.hint);
    }
}

TEST_F(UIGamePlayTest, TheLastMechanicsEndHidesHintAndSkip) {
    Play(0);
    // Raises the manager's event by hand. Winning all three stages would close the HUD as well and
    // leave no buttons to look at.
    Manager()->OnLevelModeOver.Raise();
    EXPECT_FALSE(Shown(Hud()->Btn_Hint.get()));
    EXPECT_FALSE(Shown(Hud()->Btn_Skip.get()));
    EXPECT_TRUE(Shown(Hud()->Btn_Replay.get()));
}

TEST_F(UIGamePlayTest, SkipPaidByAVideoLoadsTheNextLevel) {
    for (bool earned : {true, false}) {
        SCOPED_TRACE(earned ? "watched" : "cancelled");
        Fresh();
        SettingAsset::SetCurrentLanguage(SystemLanguage::English);
        Play(0);
        // Kept just to compare addresses in the cancelled case. After a skip that loads the next
        // level the object is gone and the pointer must not be followed.
        GameManager* manager = Manager();
        // The level start has left its own windows, scene and events behind; clearing them makes
        // the lists below begin at the tap.
        harness->ClearTrace();
        shell->ClearCalls();
        analytics->ClearCalls();
        Tap("Btn_Skip");
        // The tap itself must ask for the video and do no more. What follows depends on the close
        // event that FinishVideo raises with the same lock key.
        ASSERT_EQ(
            shell->CallsNamed("PlayGetFreeRewardVideo"),
            (std::vector<shell::ScriptedShell::Call>{{"PlayGetFreeRewardVideo", {"GamePlaySkip", "true"}}}));
        EXPECT_EQ(harness->TraceEvents("sound").at(0)["key"], "Common:button");
        EXPECT_EQ(shell->CallsNamed("PlayUIImpactFeedback").size(), 1u);
        FinishVideo("GamePlaySkip", earned);
        // Gives the loading window, the scene change and the new HUD time to finish before any of
        // them is checked.
        harness->StepSeconds(0.5);

        if (earned) {
            EXPECT_EQ(WindowsOpened(), (std::vector<std::string>{"Preloading", "GamePlay"}));
            const auto loaded = harness->TraceEvents("scene_loaded");
            ASSERT_EQ(loaded.size(), 1u);
            EXPECT_EQ(loaded[0]["scene"], "HudLevel");
            ASSERT_TRUE(GameManager::CurrentLevel);
            EXPECT_EQ(GameManager::CurrentLevel->Index, 1) << "the next level";
            // A paid skip counts as clearing the level: progress moves from 0 to 1 and
            // level_complete is sent for 1001 before level_started for 1002.
            EXPECT_EQ(GameData::GetLevelIndex(), 1);
            EXPECT_EQ(UIGamePlay::lastStartType, LevelStartType::GamePlaySkip);
            ASSERT_NE(Hud(), nullptr);
            EXPECT_EQ(Hud()->Label_Level->text, "Level 2");
            EXPECT_EQ(Forwarded(), (std::vector<std::string>{"level_complete:1001", "level_started:1002"}));
        } else {
            EXPECT_TRUE(WindowsOpened().empty());
            EXPECT_TRUE(harness->TraceEvents("scene_loaded").empty());
            // The same manager object shows that the scene was not loaded again: a cancelled video
            // leaves the run, the window and the progress as they were.
            EXPECT_EQ(Manager(), manager) << "the level goes on";
            ASSERT_NE(Hud(), nullptr);
            EXPECT_EQ(GameData::GetLevelIndex(), 0);
            EXPECT_TRUE(Forwarded().empty());
        }
    }
}

TEST_F(UIGamePlayTest, HintPaidByAVideoShowsTheHintDrawing) {
    for (bool earned : {true, false}) {
        SCOPED_TRACE(earned ? "watched" : "cancelled");
        Fresh();
        Play(0);
        shell->ClearCalls();
        Tap("Btn_Hint");
        ASSERT_EQ(shell->CallsNamed("PlayGetFreeRewardVideo").size(), 1u);
        EXPECT_EQ(shell->CallsNamed("PlayGetFreeRewardVideo")[0].args[0], "GamePlayHint");
        FinishVideo("GamePlayHint", earned);
        EXPECT_EQ(Hud()->b_IsShowHint, earned);
        EXPECT_EQ(Shown(HintDrawing()), earned);
        // The hint button goes away once its hint is shown and stays on offer after a cancelled
        // video. Skip remains in both cases, unlike after a hint replay, which hides the two
        // together.
        EXPECT_EQ(Shown(Hud()->Btn_Hint.get()), !earned);
        EXPECT_TRUE(Shown(Hud()->Btn_Skip.get()));
    }
}

TEST_F(UIGamePlayTest, ReplayReloadsTheSameLevelAndAsksForItsInterstitial) {
    struct Case {
        int storedIndex;
        bool interstitial;  // the level gate lets it through
    };
    // Level 0 is played in both cases; what differs is the stored progress. With 1 stored the
    // advert is asked for, with 0 it is not. The fixture sets the gap between adverts to zero, so
    // waiting time does not decide the result.
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.storedIndex);
        Fresh();
        GameData::SetLevelIndex(c.storedIndex);
        Play(0);
        harness->ClearTrace();
        shell->ClearCalls();
        analytics->ClearCalls();
        Tap("Btn_Replay");
        // Replay goes on whether or not an advert is asked for; the checks after this one are the
        // same for both cases.
        EXPECT_EQ(shell->CallsNamed("ShowInterstitial").size(), c.interstitial ? 1u : 0u);
        if (c.interstitial) {
            EXPECT_EQ(shell->CallsNamed("ShowInterstitial")[0].args[0], "GamePlayReplay");
        }
        EXPECT_EQ(harness->TraceEvents("sound").at(0)["key"], "Common:button");
        harness->StepSeconds(0.5);

        EXPECT_EQ(WindowsOpened(), (std::vector<std::string>{"Preloading", "GamePlay"}));
        ASSERT_EQ(harness->TraceEvents("scene_loaded").size(), 1u);
        ASSERT_TRUE(GameManager::CurrentLevel);
        EXPECT_EQ(GameManager::CurrentLevel->Index, 0) << "the same level";
        EXPECT_EQ(UIGamePlay::lastStartType, LevelStartType::GamePlayReplay);
        EXPECT_EQ(GameData::GetLevelIndex(), c.storedIndex);
        // Leaving a run by replay reports it as failed first, then the new run as started. It is
        // not a restart event, since GamePlayReplay is not one of the kinds that count as
        // restarts.
        EXPECT_EQ(Forwarded(), (std::vector<std::string>{"level_failed:1001", "level_started:1001"}));
    }
}

TEST_F(UIGamePlayTest, TheTipStaysUntilTheFirstTouchAndGoesOneSecondAfterIt) {
    Play(0);
    // Three seconds is well past the one-second delay, so a tip that hid on a timer from the start
    // of the level would be caught.
    harness->StepSeconds(3.0);
    EXPECT_TRUE(Shown(TipsPanel())) << "no touch yet";

    Touch();
    // The flag drops at the touch, while the panel itself stays for another second. The two are
    // therefore checked apart.
    EXPECT_FALSE(Hud()->b_IsShowTips);
    // The steps of 0.8 and 0.2 seconds lie on either side of the one-second mark. The frames that
    // Touch itself steps also count towards the delay, so there is little room to lengthen the
    // first step.
    harness->StepSeconds(0.8);
    EXPECT_TRUE(Shown(TipsPanel()));
    harness->StepSeconds(0.2);
    EXPECT_FALSE(Shown(TipsPanel()));
    EXPECT_TRUE(Shown(Hud()->Btn_Replay.get())) << "only the tip goes";

    // A tip shown again while an earlier touch's hiding is pending waits for a touch of its own.
    Hud()->ShowTips();
    Touch();
    // Half a second after the touch the hiding is still pending, which is the moment the second
    // ShowTips has to cancel it.
    harness->StepSeconds(0.5);
    Hud()->ShowTips();
    // By now 0.5 + 1.5 = 2 seconds have passed since the touch, so a hiding left over from it
    // would have taken the panel away.
    harness->StepSeconds(1.5);
    EXPECT_TRUE(Shown(TipsPanel()));
    EXPECT_TRUE(Hud()->b_IsShowTips);
}

TEST_F(UIGamePlayTest, AnUnownedLevelSkinIsOfferedBeforeTheResult) {
    struct Case {
        const char* what;
        bool owned;
        bool win;
        bool offer;
    };
    const Case cases[] = {
        {"a won level with a new skin", false, true, true},
        {"a won level with an owned skin", true, true, false},
        {"a lost level", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Written after Fresh, which puts the default levels back, and before Play, which loads
        // the config. The level names its skin by asset path, while the manager and the offer use
        // the key "cloth02".
        WriteLevels({{1, "Skin/Config/cloth02", "HudLevel"}});
        if (c.owned) SkinManager::Instance()->AddSkin("cloth02");
        Play(0);
        // The mechanic exists once the scene is loaded, so its key can be set no earlier than
        // after Play. The lost case ends with the first tap and needs no more.
        if (!c.win) SetStageKey(1, "fail");
        // Removes the opening of the HUD from the trace, so the window lists start with what the
        // end of the level opens.
        harness->ClearTrace();
        Tap("Tap1");
        if (c.win) {
            Tap("Tap2");
            Tap("Tap3");
        }

        if (!c.offer) {
            EXPECT_EQ(WindowsOpened(), (std::vector<std::string>{"GameOver"}));
            continue;
        }
        // The result has to wait: as long as the offer is open, no GameOver window may appear
        // beside it.
        EXPECT_EQ(WindowsOpened(), (std::vector<std::string>{"SkinUnlock"}));
        auto* offer = Open<UISkinUnlock>(EUIName::SkinUnlock);
        ASSERT_NE(offer, nullptr);
        ASSERT_TRUE(offer->skin());
        EXPECT_EQ(offer->skin()->Key(), "cloth02");
        EXPECT_TRUE(offer->isLevelSkin());
        // Closing the offer is what lets the result open, within the two frames stepped next.
        offer->Close();
        harness->Step(2);
        EXPECT_EQ(WindowsOpened(), (std::vector<std::string>{"SkinUnlock", "GameOver"}));
        auto* result = Open<UIGameOver>(EUIName::GameOver);
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(result->b_IsWin);
        // The detour through the offer must not lose the outcome: the result still knows of the
        // win and of the first clear.
        EXPECT_TRUE(result->Is_UpdateLevelIndex);
    }
}

TEST_F(UIGamePlayTest, ModesAskNoHudWhenThereIsNone) {
    // A level scene loaded without a start kind opens the main menu over it, not the HUD; with the menu
    // gone its mechanics still begin and end.
    log.Clear();
    // Loads the scene directly because Play sets a start kind and insists on a HUD. The start kind
    // is still None from the fixture's reset.
    GameManager::SetConfigToLoadScene(Level(0), false);
    harness->Step(2);
    ASSERT_EQ(Hud(), nullptr);
    ASSERT_NE(Manager(), nullptr);
    auto* menu = Open(EUIName::MainMenu);
    ASSERT_NE(menu, nullptr);
    menu->Close();
    harness->StepSeconds(0.5);  // its closing clip
    // Starts the stages by a direct call. Hud() is null from here on, so a mechanic's beginning
    // and end have to work without asking the HUD for tips or points.
    Manager()->GameStart();
    Tap("Tap1");
    // One mode_end shows that the stage began, took the tap and ended with no HUD present.
    EXPECT_EQ(harness->TraceEvents("mode_end").size(), 1u);
}

}  // namespace
}  // namespace rv
