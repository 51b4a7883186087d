/*
 * Opens the result window through the shared fixture, steps time by frames or seconds, and
 * compares the window's fields, the stored game data, the trace and the calls to the scripted
 * shell with what is expected. Tests that loop over cases mostly call Restart first, then set the
 * mode, progress or belongings, and open the window last, because the window reads that state as
 * it opens or soon after. A press or a closed video then drives it on, and a few more steps let
 * the scene load show in the trace. Start types, open modes and stored indexes are static, so they
 * outlive the window and tell where the player was sent.
 */
#include "ui/UIGameOver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameover/GameOverFixture.h"
#include "localization/SettingAsset.h"
#include "support/UiScreen.h"
#include "skins/SkinConfig.h"
#include "skins/SkinSetting.h"
#include "telemetry/KorvathHelper.h"
#include "ui/UISkinUnlock.h"
#include "villa/RoomAreaConfig.h"

namespace rv {
namespace {

using Mode = RoomSceneManager::EOpenMode;

// A null component counts as inactive, so callers need no check of their own. Only the object's
// own flag is read: a button under a hidden parent still counts as active.
bool Active(const engine::Component* c) {
    return c && c->gameObject().activeSelf();
}

class UIGameOverTest : public gameover_testing::GameOverFixture {};

// The win is paid in two parts: 20 coins one frame after the window opens, then 80 more, four
// times as much, if the video is watched to its end. From a balance of 0 that gives 0 on opening,
// 20 after one step and 100 after the reward.
TEST_F(UIGameOverTest, AWinPaysTheCoinsOneFrameAfterOpeningAndOffersFourTimesForAVideo) {
    struct Case {
        bool earned;
        int extra;
        bool buttonShown;
    };
    // A watched video hides its button, so the 80 coins can't be taken twice; after a cancelled
    // one the button stays for another try.
    const Case cases[] = {{true, 80, false}, {false, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earned ? "video watched" : "video cancelled");
        Restart();
        const int before = GameData::GetCoin();
        // The arguments are the index of the level played, whether it was won, whether this is its
        // first clear, and the level index stored for the player. The last may differ from the
        // played level plus one when an old level is repeated.
        UIGameOver* window = Result(0, true, true, 1);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->b_IsWin);
        EXPECT_TRUE(window->Is_UpdateLevelIndex);
        EXPECT_TRUE(window->Root_Win->activeSelf());
        EXPECT_FALSE(window->Root_Lose->activeSelf());
        EXPECT_EQ(window->Label_Coin->text, "20");
        EXPECT_EQ(window->Label_MoreCoin->text, "80");
        EXPECT_EQ(GameData::GetCoin(), before) << "nothing is paid before the frame ends";
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"Common:win"}));

        Step();
        EXPECT_EQ(GameData::GetCoin(), before + 20);
        // One event for the one payment; it carries the new balance, not the amount added.
        const auto coins = harness->TraceEvents("coins");
        ASSERT_EQ(coins.size(), 1u);
        EXPECT_EQ(coins[0]["total"], before + 20);

        window->Btn_MoreCoin->Press();
        ASSERT_EQ(shell->CallsNamed("PlayGetFreeRewardVideo").size(), 1u);
        EXPECT_EQ(shell->CallsNamed("PlayGetFreeRewardVideo")[0].args[0], "GameOverMoreCoin");
        EXPECT_EQ(GameData::GetCoin(), before + 20) << "paid only when the video ends";
        // Ends the running video by its placement name; the flag tells whether the reward was
        // earned.
        CloseVideo("GameOverMoreCoin", c.earned);
        EXPECT_EQ(GameData::GetCoin(), before + 20 + c.extra);
        EXPECT_EQ(Active(window->Btn_MoreCoin.get()), c.buttonShown);
    }
}

TEST_F(UIGameOverTest, ThePlayerInfoBarGoesUnderTheWindowBelowTheTimeMask) {
    // The prefab has to exist before the window opens, since the bar is looked for among the
    // window's children right after opening.
    assets.Write(
        "UI/Unit/PlayerInfo.prefab.json",
        R"({"name": "PlayerInfo", "components": [{"type": "RectTransform", "sizeDelta": [720, 100]}]})");
    UIGameOver* window = Result(2, true, false, 3);
    ASSERT_TRUE(window);
    std::vector<std::string> children;
    for (const engine::Transform* child : window->transform().children())
        children.push_back(child->gameObject().name());
    ASSERT_GE(children.size(), 2u);
    EXPECT_NE(std::find(children.begin(), children.end(), "PlayerInfo"), children.end());
    // The children's order is their stacking order, so the bar must be put in before the mask and
    // not simply appended at the end.
    EXPECT_EQ(children.back(), "Btn_TimeScaleMask") << "the mask covers everything";
}

TEST_F(UIGameOverTest, ARepeatedWinPaysCoinsButMovesNoSkinProgressAndPopsNoVillaWindow) {
    // GO_0 has skin progress, GO_5 would lead to the villa on a first clear.
    for (int index : {0, 5}) {
        SCOPED_TRACE("level " + std::to_string(index));
        Restart();
        // In this mode the pop rule does run after a first clear of level 5, so an empty
        // GoNextEvent below comes from the repeat and not from the mode.
        GameData::SetTestModeABType(GameModeType::Mode_B);
        // Level 0 gives 15 on a first clear, which would make 55; staying at 40 shows that the
        // repeat added nothing.
        SkinManager::Instance()->AddProgress(40);
        const int before = GameData::GetCoin();
        UIGameOver* window = Result(index, true, false, 7);
        ASSERT_TRUE(window);
        // Well past the one second that follows the coins, so a window that is still closed now
        // was not merely late.
        StepSeconds(2.0);
        EXPECT_EQ(GameData::GetCoin(), before + Level(index)->Money);
        EXPECT_EQ(SkinManager::Instance()->CurrentProgressValue(), 40);
        EXPECT_FALSE(window->b_IsUnlockSkin);
        EXPECT_FALSE(IsOpen("SkinUnlock"));
        EXPECT_FALSE(window->GoNextEvent);
        if (index == 0) {
            EXPECT_EQ(window->Label_SkinProgress->text, "40%") << "the bar shows, unmoved";
        }

        Press(*window, "Btn_Continue");
        Step(2);
        EXPECT_EQ(RoomSceneManager::CurrentOpenMode, Mode::None);
        EXPECT_EQ(UIGamePlay::GameLevelStartType, LevelStartType::WinContinue);
        // Continuing goes by the stored index, 7, and not by the level played plus one, which
        // would be 1 or 6 here.
        EXPECT_EQ(GameManager::CurrentLevel, Level(7)) << "the player's current level";
    }
}

// Follows a whole chain: coins, the bar running to 100, the skin offer, its closing, and only then
// the villa rule. Each link waits for the one before, so the test checks the state between them
// and not just at the end.
TEST_F(UIGameOverTest, AFullSkinBarOpensTheSkinOfferAfterTheCoinsAndThePopRuleWhenItCloses) {
    GameData::SetTestModeABType(GameModeType::Mode_B);
    SkinManager& skins = *SkinManager::Instance();
    ASSERT_EQ(skins.AddProgress(90), 90);
    const auto target = skins.GetProgressSkin();
    ASSERT_TRUE(target);
    const int before = GameData::GetCoin();

    UIGameOver* window = Result(6, true, true, 7);
    ASSERT_TRUE(window);
    // The window keeps the skin and the old progress for itself, because by now the manager has
    // already stored 0 and moved on to the next skin. Reading them from the manager after opening
    // would show the wrong skin and an empty bar.
    EXPECT_EQ(window->m_CurrentSkin, target);
    EXPECT_EQ(window->m_OldSkinProgress, 90);
    EXPECT_TRUE(window->b_IsUnlockSkin);
    EXPECT_EQ(skins.CurrentProgressValue(), 0) << "a full bar is stored as 0";
    EXPECT_EQ(skins.ShowIndexValue(), SkinSetting::Instance()->GetSkinIndex(target->Key()) + 1);
    // The display starts from the old value although the stored one has changed; the animation
    // below catches up.
    EXPECT_EQ(window->Label_SkinProgress->text, "90%");
    EXPECT_FLOAT_EQ(window->Im_SkinProgress->fillAmount, 0.9f);
    EXPECT_TRUE(window->Label_SkinProgress->transform().parent()->gameObject().activeSelf());

    // The bar holds for 0.5 s, then runs to 100 over 0.5 s without going back.
    std::vector<int> shown;
    // 70 frames of 1/60 s are about 1.17 s. The hold ends near frame 30 and the run near frame 60,
    // so entry 25 lies in the hold, entry 45 about half-way through the run, and the last one
    // after both. The same span also covers the opening of the offer near frame 61.
    for (int frame = 0; frame < 70; ++frame) {
        Step();
        const std::string text = window->Label_SkinProgress->text;
        // The label ends in a percent sign, which is cut off before the number is read: "90%"
        // becomes 90.
        shown.push_back(std::stoi(text.substr(0, text.size() - 1)));
    }
    EXPECT_EQ(shown[25], 90);
    EXPECT_GT(shown[45], 90);
    EXPECT_LT(shown[45], 100);
    EXPECT_EQ(shown.back(), 100);
    EXPECT_FLOAT_EQ(window->Im_SkinProgress->fillAmount, 1.0f);
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]) << "frame " << i;
    EXPECT_EQ(GameData::GetCoin(), before + 10);

    // The offer opened 1 s after the coins (frame 1); the villa rule waits for it to close.
    ASSERT_TRUE(IsOpen("SkinUnlock"));
    auto* unlock = manager->GetOpenWindow<UISkinUnlock>(EUIName::SkinUnlock);
    ASSERT_TRUE(unlock);
    EXPECT_EQ(unlock->skin(), target);
    EXPECT_FALSE(unlock->isLevelSkin()) << "mode 0: the progress skin";
    // The offer is still open, so the villa step has not been decided; Continue pressed now would
    // have no villa event to follow.
    EXPECT_FALSE(window->GoNextEvent);
    // Closing the offer is what lets the pop rule run; the step after it gives the window time to
    // set its event.
    unlock->Close();
    Step();
    ASSERT_TRUE(window->GoNextEvent);
    Press(*window, "Btn_Continue");
    EXPECT_EQ(RoomSceneManager::CurrentOpenMode, Mode::Money);
    EXPECT_EQ(RoomSceneManager::UnlockAreaKey, "Loft");
    EXPECT_EQ(RoomSceneManager::NextLevelConfig, Level(7));
}

// The panel needs both a skin still to be gained and a level that gives progress; either one
// missing hides it and leaves the stored value alone. With 30 stored and a level giving 15, the
// store holds 45 at once while the label still starts at 30%.
TEST_F(UIGameOverTest, TheSkinPanelShowsWhileASkinIsLeftAndTheLevelGivesProgress) {
    struct Case {
        const char* what;
        int level;
        bool ownAll;
        bool shown;
        int stored;  // the collection's progress afterwards (30 before)
    };
    const Case cases[] = {
        {"progress 15", 0, false, true, 45},
        {"no progress", 2, false, false, 30},
        {"every skin owned", 0, true, false, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        SkinManager& skins = *SkinManager::Instance();
        skins.AddProgress(30);
        // Owning the whole collection leaves no skin to work towards, so even a level that gives
        // progress must not add to the 30.
        if (c.ownAll) {
            for (const auto& skin : SkinSetting::Instance()->Skins) skins.AddSkin(skin->Key());
        }
        UIGameOver* window = Result(c.level, true, true, c.level + 1);
        ASSERT_TRUE(window);
        // Label and bar must share this parent, because the window shows or hides them together by
        // switching the panel.
        engine::Object* panel = &window->Label_SkinProgress->transform().parent()->gameObject();
        EXPECT_EQ(panel->name(), "Root_SkinProgress");
        EXPECT_EQ(&window->Im_SkinProgress->transform().parent()->gameObject(), panel);
        EXPECT_EQ(panel->activeSelf(), c.shown);
        EXPECT_EQ(static_cast<bool>(window->m_CurrentSkin), c.shown);
        EXPECT_EQ(skins.CurrentProgressValue(), c.stored);
        if (c.shown) {
            EXPECT_EQ(window->Label_SkinProgress->text, "30%");
            EXPECT_FLOAT_EQ(window->Im_SkinProgress->fillAmount, 0.3f);
        }
        // Past the end of the bar's run at 1 s, so the label has reached its final value; 45 is
        // short of a full bar and must bring no offer.
        StepSeconds(1.2);
        EXPECT_FALSE(IsOpen("SkinUnlock"));
        if (c.shown) {
            EXPECT_EQ(window->Label_SkinProgress->text, "45%");
        }
    }
}

TEST_F(UIGameOverTest, TheSkinOfferOpensOnlyOnceTheCoinsHaveWaitedOneSecond) {
    // 90 plus the 15 of level 0 passes 100, so the bar is full and the offer is due.
    SkinManager::Instance()->AddProgress(90);
    UIGameOver* window = Result(0, true, true, 1);
    ASSERT_TRUE(window);
    Step();  // the coins
    // The second counts from the frame that paid the coins: at 0.95 s the offer must still be
    // closed, at 1.05 s it must be open.
    StepSeconds(0.95);
    EXPECT_FALSE(IsOpen("SkinUnlock"));
    StepSeconds(0.1);
    EXPECT_TRUE(IsOpen("SkinUnlock"));
}

// Position 5 leads to the villa only in modes B and C. There Continue loads the house with the
// level to play next and the area to unlock; in the default mode it goes straight to level 6.
TEST_F(UIGameOverTest, ContinuingAfterTheFirstClearOfPosition5) {
    struct Case {
        GameModeType mode;
        std::string scene;
        Mode openMode;
    };
    const Case cases[] = {{GameModeType::Mode_B, "HouseScene", Mode::Normal},
                          {GameModeType::Mode_C, "HouseScene", Mode::Normal},
                          {GameModeType::Mode_Default, "GameOverLevel", Mode::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Restart();
        GameData::SetTestModeABType(c.mode);
        UIGameOver* window = Result(5, true, true, 6);
        ASSERT_TRUE(window);
        StepSeconds(1.2);
        EXPECT_EQ(static_cast<bool>(window->GoNextEvent), c.openMode != Mode::None);
        // Drops what opening the window left in the trace, so the loads and closes counted below
        // come from the press alone.
        harness->ClearTrace();
        Press(*window, "Btn_Continue");
        Step(3);
        const auto loaded = harness->TraceEvents("scene_loaded");
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0]["scene"], c.scene);
        EXPECT_EQ(RoomSceneManager::CurrentOpenMode, c.openMode);
        if (c.openMode == Mode::None) {
            EXPECT_EQ(GameManager::CurrentLevel, Level(6)) << "the next level";
            EXPECT_EQ(UIGamePlay::GameLevelStartType, LevelStartType::WinContinue);
        } else {
            EXPECT_EQ(RoomSceneManager::NextLevelConfig, Level(6));
            EXPECT_EQ(RoomSceneManager::UnlockAreaKey, "Loft");
            std::vector<std::string> closed;
            for (const auto& e : harness->TraceEvents("window_close")) closed.push_back(e["window"]);
            EXPECT_NE(std::find(closed.begin(), closed.end(), "GameOver"), closed.end())
                << "every window closes";
            // The villa leads on: its room screen (a stand-in here), or the main menu where it is missing.
            EXPECT_TRUE(StepUntilOneIsOpen({"Room", "MainMenu"}, 20.0));
        }
    }
}

// The rule has three kinds of outcome. Random and upgrade open a window over the result, and
// Continue still goes to the next level; visitor and money open nothing but set GoNextEvent, so
// Continue goes to the villa; otherwise nothing happens. A repeat, another mode or nothing left to
// gain leads to the last outcome.
TEST_F(UIGameOverTest, ThePopRuleByTheLevelsPopType) {
    struct Case {
        const char* what;
        int level;
        GameModeType mode;
        bool firstClear;
        std::function<void(RoomDataManager&)> owned;
        std::string window;  // opened by the rule, or empty
        Mode leadsTo;        // where continuing leads, None: the next level
        std::string area;
    };
    // Leaves the room data as Restart made it, so there is still a pet, an item and a visitor to
    // gain.
    const auto nothing = [](RoomDataManager&) {};
    const auto mode_b = GameModeType::Mode_B;
    const Case cases[] = {
        {"random, a pet left", 2, mode_b, true, nothing, "RoomRandom", Mode::None, ""},
        {"random, every pet owned", 2, mode_b, true, [](RoomDataManager& r) { r.AddItem("Pet"); }, "",
         Mode::None, ""},
        {"visitor, a place and a visitor", 3, mode_b, true, nothing, "", Mode::Visitor, ""},
        {"visitor, none left to gain", 3, mode_b, true, [](RoomDataManager& r) { r.AddVisitor("Guest"); }, "",
         Mode::None, ""},
        {"visitor, the rooms full", 3, mode_b, true,
         [](RoomDataManager& r) {
             // Four visitors fill the rooms. None of them is "Guest", so a visitor is still left
             // to gain and it is the lack of a place that stops the rule.
             for (const char* k : {"a", "b", "c", "d"}) r.AddVisitor(k);
         },
         "", Mode::None, ""},
        {"upgrade, an item left", 4, mode_b, true, nothing, "RoomUpgrade", Mode::None, ""},
        {"upgrade, every item owned", 4, mode_b, true, [](RoomDataManager& r) { r.AddItem("Sofa"); }, "",
         Mode::None, ""},
        {"money", 6, mode_b, true, nothing, "", Mode::Money, "Loft"},
        {"money in mode C", 6, GameModeType::Mode_C, true, nothing, "", Mode::Money, "Loft"},
        {"none", 7, mode_b, true, nothing, "", Mode::None, ""},
        {"money in the default mode", 6, GameModeType::Mode_Default, true, nothing, "", Mode::None, ""},
        {"money for an old user", 6, GameModeType::Mode_OldUser, true, nothing, "", Mode::None, ""},
        {"random, not a first clear", 2, mode_b, false, nothing, "", Mode::None, ""},
        {"upgrade, not a first clear", 4, mode_b, false, nothing, "", Mode::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        GameData::SetTestModeABType(c.mode);
        // The belongings go in after the restart and before the window opens, so they are in place
        // when the rule looks for something to offer.
        c.owned(*RoomDataManager::Instance());
        UIGameOver* window = Result(c.level, true, c.firstClear, 7);
        ASSERT_TRUE(window);
        // The two waits lie on either side of the coins' second: nothing may be open at 0.9 s, and
        // by 1.2 s the rule has run.
        StepSeconds(0.9);
        EXPECT_FALSE(IsOpen("RoomRandom") || IsOpen("RoomUpgrade")) << "not before the coins' second";
        StepSeconds(0.3);
        EXPECT_EQ(IsOpen("RoomRandom"), c.window == "RoomRandom");
        EXPECT_EQ(IsOpen("RoomUpgrade"), c.window == "RoomUpgrade");
        EXPECT_EQ(static_cast<bool>(window->GoNextEvent), c.leadsTo != Mode::None);

        Press(*window, "Btn_Continue");
        EXPECT_EQ(RoomSceneManager::CurrentOpenMode, c.leadsTo);
        // Only the money rule names an area. A visitor also leads to the villa but leaves the key
        // empty.
        EXPECT_EQ(RoomSceneManager::UnlockAreaKey, c.area);
        if (c.leadsTo != Mode::None) {
            // The villa is given the level after the one played, not the stored index: the visitor
            // case plays level 3 and hands over level 4 although 7 is stored.
            EXPECT_EQ(RoomSceneManager::NextLevelConfig, Level(c.level + 1));
        } else {
            EXPECT_EQ(UIGamePlay::GameLevelStartType, LevelStartType::WinContinue);
        }
    }
}

// The label rounds the remaining seconds up and the ring shows their share of ten. After 4.5 s,
// 5.5 s are left: "6" and 0.55. After 9.9 s, 0.1 s is left and the label still says "1"; at 10.1 s
// the replay has begun.
TEST_F(UIGameOverTest, ALossWithoutAHintCountsTenSecondsOfGameTimeDownToAReplay) {
    UIGameOver* window = Result(2, false, false, 2);
    // The replay reloads the scene and destroys the window, so the raw pointer may be used only
    // while this reference still holds.
    const engine::Ref<UIGameOver> alive(window);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->b_IsWin);
    EXPECT_FALSE(window->b_ShowHint);
    EXPECT_TRUE(window->Root_Lose->activeSelf());
    EXPECT_FALSE(window->Root_Win->activeSelf());
    EXPECT_TRUE(Active(window->Btn_Skip.get()));
    EXPECT_FALSE(Active(window->Btn_Hint.get()));
    EXPECT_FALSE(window->HintLightTrans->gameObject().activeSelf());
    EXPECT_EQ(window->Label_CountDown->text, "10");
    EXPECT_FLOAT_EQ(window->Im_CountDown->fillAmount, 1.0f);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Common:fail"}));

    StepSeconds(4.5);
    EXPECT_EQ(window->Label_CountDown->text, "6");
    EXPECT_NEAR(window->Im_CountDown->fillAmount, 0.55f, 0.01f);
    StepSeconds(5.4);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(IsOpen("Preloading"));
    EXPECT_EQ(UIGamePlay::GameLevelStartType, LevelStartType::None);
    EXPECT_EQ(window->Label_CountDown->text, "1");

    StepSeconds(0.2);
    EXPECT_EQ(UIGamePlay::GameLevelStartType, LevelStartType::FailAutoReplay);
    // The start type is set when the count runs out, but the scene load shows up in the trace only
    // some frames later.
    Step(2);
    const auto loaded = harness->TraceEvents("scene_loaded");
    ASSERT_EQ(loaded.size(), 1u) << "one replay";
    EXPECT_EQ(loaded[0]["scene"], "GameOverLevel");
    EXPECT_EQ(GameManager::CurrentLevel, Level(2));
}

// Stopping the time scale is what halts the count-down here. Both ways out, the advert's own end
// and a press on the mask, must set the scale back to 1 and hide the mask, or the game would stay
// frozen.
TEST_F(UIGameOverTest, TheResultsInterstitialStopsGameTimeUntilItClosesOrTheMaskIsPressed) {
    struct Case {
        const char* what;
        bool byMask;
    };
    for (const Case c : {Case{"the advert closes", false}, Case{"the mask is pressed", true}}) {
        SCOPED_TRACE(c.what);
        Restart();
        UIGameOver* window = Result(2, false, false, 2);
        const engine::Ref<UIGameOver> alive(window);
        ASSERT_TRUE(window);
        EXPECT_EQ(Interstitials(), (std::vector<std::string>{"GameFail"}));
        EXPECT_FALSE(Active(window->Btn_TimeScaleMask.get()));
        StepSeconds(1.0);

        events().onInterstitialStart.Raise();
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_TRUE(Active(window->Btn_TimeScaleMask.get()));
        const std::string held = window->Label_CountDown->text;
        // Twice the whole count-down, so a timer that ignored the time scale would have replayed
        // the level by now.
        StepSeconds(20.0);
        ASSERT_TRUE(alive) << "no reload while time is stopped";
        EXPECT_EQ(window->Label_CountDown->text, held);
        EXPECT_FALSE(IsOpen("Preloading"));

        if (c.byMask) {
            window->Btn_TimeScaleMask->Press();
        } else {
            events().onInterstitialStop.Raise();
        }
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(Active(window->Btn_TimeScaleMask.get()));
        // The count goes on from where it stopped: 1.0 s before the advert and 8.8 s after it make
        // 9.8 s, just short of ten; another 0.4 s makes 10.2 s and starts the replay.
        StepSeconds(8.8);
        ASSERT_TRUE(alive);
        EXPECT_FALSE(IsOpen("Preloading"));
        StepSeconds(0.4);
        EXPECT_EQ(UIGamePlay::GameLevelStartType, LevelStartType::FailAutoReplay);
    }
}

TEST_F(UIGameOverTest, TheResultAsksForItsInterstitial) {
    struct Case {
        bool win;
        int storedIndex;
        std::vector<std::string> asked;
    };
    // The same level is played in the three cases, so the stored index alone makes the last loss
    // differ: at index 0 a loss asks for no advert.
    const Case cases[] = {{true, 3, {"GameWin"}}, {false, 2, {"GameFail"}}, {false, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.win ? "win" : "loss") + " at index " + std::to_string(c.storedIndex));
        Restart();
        ASSERT_TRUE(Result(2, c.win, false, c.storedIndex));
        EXPECT_EQ(Interstitials(), c.asked);
    }
}

// The timeline without a video: the window's clip starts at 0.5 s, the light rests until 1 s, then
// flies for about a second and lands on the hint button, whose own clip then plays. The hint video
// is started in mid-flight, to show that both the flight and the count-down stop and later go on
// from the same point.
TEST_F(UIGameOverTest, TheHintLightFliesToTheHintButtonAndHoldsWhileAVideoPlays) {
    UIGameOver* window = Result(7, false, false, 7);
    const engine::Ref<UIGameOver> alive(window);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->b_ShowHint);
    EXPECT_TRUE(Active(window->Btn_Hint.get()));
    EXPECT_FALSE(Active(window->Btn_Skip.get()));
    engine::Transform* light = window->HintLightTrans.get();
    ASSERT_TRUE(light && light->gameObject().activeSelf());
    EXPECT_EQ(light->parent(), &window->transform()) << "moved under the window";
    const engine::Vector3 from = light->position();
    const engine::Vector3 to = window->LightEndTrans->position();
    // Makes sure the way is long enough for the tolerance of a twentieth of its length, used
    // below, to mean something.
    ASSERT_GT((to - from).Magnitude(), 100.0f);
    auto* windowClip = window->gameObject().GetComponent<engine::Animation>();
    ASSERT_TRUE(windowClip);

    StepSeconds(0.4);
    EXPECT_FALSE(windowClip->isPlaying());
    StepSeconds(0.2);
    EXPECT_TRUE(windowClip->isPlaying()) << "the window's clip from 0.5 s";
    StepSeconds(0.35);
    EXPECT_LT((light->position() - from).Magnitude(), 0.01f) << "still until 1 s";
    // The waits add up to 1.5 s here: 0.4, 0.2, 0.35 and 0.55. The flight began at 1 s, so the
    // light is about half-way.
    StepSeconds(0.55);  // about half the flight
    const engine::Vector3 half = engine::Vector3::Lerp(from, to, 0.5f);
    EXPECT_LT((light->position() - half).Magnitude(), 0.05f * (to - from).Magnitude());
    EXPECT_NEAR(light->localScale().x, 0.8f, 0.03f);

    // The hint video holds the light and the count-down; its cancel lets both go on.
    window->Btn_Hint->Press();
    EXPECT_TRUE(window->b_PauseCountDown);
    const engine::Vector3 held = light->position();
    const std::string count = window->Label_CountDown->text;
    // Longer than the ten seconds of the count-down, so an unpaused count would have reloaded the
    // level and destroyed the window.
    StepSeconds(12.0);
    ASSERT_TRUE(alive) << "no reload while the video plays";
    EXPECT_EQ(light->position(), held);
    EXPECT_EQ(window->Label_CountDown->text, count);
    EXPECT_FALSE(IsOpen("Preloading"));
    CloseVideo("GameOverHint", false);
    EXPECT_FALSE(window->b_PauseCountDown);

    // 0.6 s more brings the running time to 2.1 s, just past the landing at 2 s; the 12 s of the
    // video don't count.
    StepSeconds(0.6);
    // Becoming the button's child lets the light follow the button's clip, which is why the next
    // check uses the end point's present position and not the one noted at the start.
    EXPECT_EQ(light->parent(), &window->Btn_Hint->transform()) << "landed on the hint button";
    EXPECT_LT((light->position() - window->LightEndTrans->position()).Magnitude(), 0.01f)
        << "on its end point, which the button's clip moves with it";
    EXPECT_NEAR(light->localScale().x, 1.0f, 1e-4f);
    auto* hintClip = window->Btn_Hint->GetComponent<engine::Animation>();
    ASSERT_TRUE(hintClip);
    EXPECT_TRUE(hintClip->isPlaying()) << "the hint button's own clip";
}

// The light's way to the hint button passes beside the count-down's caption, never across it, in both
// languages; the caption fits its place on one line.
TEST_F(UIGameOverTest, TheHintLightFliesClearOfTheReplayingCaption) {
    for (SystemLanguage language : {SystemLanguage::Chinese, SystemLanguage::English}) {
        SCOPED_TRACE(SettingAsset::LanguageName(language));
        Restart();
        // Set before the window opens, so the caption is laid out in the language under test.
        SettingAsset::SetCurrentLanguage(language);
        UIGameOver* window = Result(7, false, false, 7);
        ASSERT_TRUE(window);
        engine::Transform* caption = window->transform().FindDescendant("Label_Replaying");
        ASSERT_NE(caption, nullptr);
        engine::Text* text = caption->gameObject().GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->layout().overflowed()) << text->text;
        EXPECT_EQ(text->layout().lineCount(), 1) << text->text;
        const engine::Rect place = testing_support::ScreenRect(caption->gameObject());
        engine::Transform* light = window->HintLightTrans.get();
        ASSERT_NE(light, nullptr);
        const engine::Vector3 start = light->position();
        // Guards the overlap check: a light that stayed where it was would clear the caption
        // without proving anything.
        bool flew = false;
        // 2.5 s take in the wait of 1 s, the flight of about 1 s and the landing. The check is
        // made at each frame, because a crossing may last only a few of them.
        for (double t = 0; t < 2.5; t += 1.0 / 60.0) {
            Step();
            const engine::Rect bulb = testing_support::ScreenRect(light->gameObject());
            EXPECT_FALSE(bulb.Overlaps(place)) << "at " << t << " s the light covers the caption: " << bulb.x << ".." << bulb.xMax() << " x, " << bulb.y << ".." << bulb.yMax() << " y; caption " << place.x << ".." << place.xMax() << ", " << place.y << ".." << place.yMax();
            flew = flew || (light->position() - start).Magnitude() > 1.0f;
        }
        EXPECT_TRUE(flew);
        EXPECT_EQ(light->parent(), &window->Btn_Hint->transform()) << "landed on the hint button";
    }
}

// A watched hint replays the same level and leaves the stored index at 7; a watched skip raises it
// from 2 to 3 and loads level 3. A cancelled or unavailable video changes neither the index nor
// the start type.
TEST_F(UIGameOverTest, TheHintAndSkipVideos) {
    struct Case {
        const char* what;
        bool hint;
        bool ready;
        bool earned;
        LevelStartType kind;
        int loadedLevel;  // -1: nothing loads
        int storedIndex;
    };
    const Case cases[] = {
        {"hint watched", true, true, true, LevelStartType::GameOverHintReplay, 7, 7},
        {"hint cancelled", true, true, false, LevelStartType::None, -1, 7},
        {"skip watched", false, true, true, LevelStartType::FailSkip, 3, 3},
        {"skip cancelled", false, true, false, LevelStartType::None, -1, 2},
        {"skip without a video", false, false, false, LevelStartType::None, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        shell->answers.rewardedReady = c.ready;
        // Level 7 has a hint and so shows the hint button after a loss; level 2 has none and shows
        // the skip button instead.
        const int level = c.hint ? 7 : 2;
        UIGameOver* window = Result(level, false, false, level);
        ASSERT_TRUE(window);
        (c.hint ? window->Btn_Hint : window->Btn_Skip)->Press();
        const auto videos = shell->CallsNamed("PlayGetFreeRewardVideo");
        ASSERT_EQ(videos.size(), c.ready ? 1u : 0u);
        if (c.ready) {
            EXPECT_EQ(videos[0].args[0], c.hint ? "GameOverHint" : "GameOverSkip");
        }
        // The count-down is held only if a video really started. Without one the press has no
        // effect and the count must run on.
        EXPECT_EQ(window->b_PauseCountDown, c.ready);
        // Well short of ten seconds, so in the case where the count is not paused no automatic
        // replay mixes with the result.
        StepSeconds(3.0);
        if (c.ready) CloseVideo(c.hint ? "GameOverHint" : "GameOverSkip", c.earned);
        EXPECT_EQ(UIGamePlay::GameLevelStartType, c.kind);
        EXPECT_EQ(GameData::GetLevelIndex(), c.storedIndex);
        Step(2);
        const auto loaded = harness->TraceEvents("scene_loaded");
        if (c.loadedLevel < 0) {
            EXPECT_TRUE(loaded.empty());
        } else {
            ASSERT_EQ(loaded.size(), 1u);
            EXPECT_EQ(GameManager::CurrentLevel, Level(c.loadedLevel));
        }
    }
}

// The extra advert on a button belongs to mode C alone. Sound, vibration and the start type must
// be the same in the three modes, so the advert can't change where the button leads.
TEST_F(UIGameOverTest, ButtonsAskForTheirInterstitialsInModeCOnly) {
    struct Case {
        const char* button;
        bool win;
        std::string placement;
        LevelStartType kind;
    };
    const Case cases[] = {
        {"Btn_Replay", true, "GameWinReplay", LevelStartType::WinReplay},
        {"Btn_Continue", true, "GameWinContinue", LevelStartType::WinContinue},
        {"Btn_GiveUpSkip", false, "GameFailGiveUp", LevelStartType::FailClickReplay},
        {"Btn_Main", true, "GameWinMain", LevelStartType::None},
        {"Btn_Main", false, "GameFailMain", LevelStartType::None},
    };
    for (GameModeType mode : {GameModeType::Mode_C, GameModeType::Mode_B, GameModeType::Mode_Default}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.button) + (c.win ? " after a win" : " after a loss") + ", mode " +
                         std::to_string(static_cast<int>(mode)));
            Restart();
            GameData::SetTestModeABType(mode);
            UIGameOver* window = Result(2, c.win, false, 3);
            ASSERT_TRUE(window);
            // Opening the result plays its own sound and may ask for its own advert, such as
            // "GameWin"; both records are emptied so that only the press is counted.
            shell->ClearCalls();
            harness->ClearTrace();
            Press(*window, c.button);
            const auto asked = mode == GameModeType::Mode_C ? std::vector<std::string>{c.placement}
                                                            : std::vector<std::string>{};
            EXPECT_EQ(Interstitials(), asked);
            EXPECT_EQ(UIGamePlay::GameLevelStartType, c.kind);
            EXPECT_EQ(Sounds(), (std::vector<std::string>{"Common:button"}));
            EXPECT_EQ(shell->CallsNamed("PlayUIImpactFeedback"),
                      (std::vector<shell::ScriptedShell::Call>{{"PlayUIImpactFeedback", {"1"}}}));
            Step(3);
            const auto loaded = harness->TraceEvents("scene_loaded");
            ASSERT_EQ(loaded.size(), 1u);
            const bool home = std::string(c.button) == "Btn_Main";
            // Home means the villa in modes B and C; in the default mode it loads the level scene,
            // as the other buttons do.
            const bool villa = mode != GameModeType::Mode_Default;
            EXPECT_EQ(loaded[0]["scene"], home && villa ? "HouseScene" : "GameOverLevel");
            if (!home) {
                // With level 2 played and 3 stored, only Continue moves on to 3; both replay and
                // giving up load 2 again.
                EXPECT_EQ(GameManager::CurrentLevel, Level(c.kind == LevelStartType::WinContinue ? 3 : 2));
            }
        }
    }
}

TEST_F(UIGameOverTest, RateShareAndRankButtons) {
    struct Case {
        const char* method;
        int vibrations;
        const char* nativeCall;  // the call the button makes of the native service
    };
    const Case cases[] = {{"ButtonEvent_Rate", 0, "OpenURL"},
                          {"ButtonEvent_Share", 1, nullptr},
                          {"ButtonEvent_Rank", 0, nullptr}};
    // One window serves all three buttons, so the records are cleared before each case; otherwise
    // the sounds and calls of the earlier buttons would add up.
    UIGameOver* window = Result(2, true, false, 3);
    ASSERT_TRUE(window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        shell->ClearCalls();
        harness->ClearTrace();
        // The handlers are called by name, as text, so renaming one is not caught by the compiler
        // but stops the test here.
        ASSERT_TRUE(window->CallMethod(c.method));
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"Common:button"}));
        EXPECT_EQ(shell->CallsNamed("PlayUIImpactFeedback").size(), static_cast<std::size_t>(c.vibrations));
        if (c.nativeCall) {
            EXPECT_EQ(shell->CallsNamed(c.nativeCall),
                      (std::vector<shell::ScriptedShell::Call>{
                          {"OpenURL", {"market://details?id=com.example.riddle", "false"}}}));
        }
        EXPECT_TRUE(Interstitials().empty());
    }
}

// Two one-time requests hang on winning a certain level: index 3 registers for notifications and
// index 1 asks for a rating. A stored flag keeps each from coming twice, and a loss asks for
// neither.
TEST_F(UIGameOverTest, TheNotificationAndFirstRatingAsksAfterWins) {
    struct Case {
        const char* what;
        int level;
        bool win;
        int notificationFlag;
        int rateFlag;
        std::size_t registers;
        std::size_t ratings;
    };
    const Case cases[] = {
        {"index 3", 3, true, 0, 0, 1, 0},       {"index 3, asked before", 3, true, 1, 0, 0, 0},
        {"index 1", 1, true, 0, 0, 0, 1},       {"index 1, rated before", 1, true, 0, 1, 0, 0},
        {"index 1 lost", 1, false, 0, 0, 0, 0}, {"index 2", 2, true, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // A flag of 0 is not written at all, so these cases run with the key absent, as for a new
        // player.
        if (c.notificationFlag) engine::PlayerPrefs::SetInt("hasRegisterNotification", c.notificationFlag);
        if (c.rateFlag) engine::PlayerPrefs::SetInt("first_rate_show", c.rateFlag);
        ASSERT_TRUE(Result(c.level, c.win, false, c.level + 1));
        EXPECT_EQ(shell->CallsNamed("RegisterNotification").size(), c.registers);
        const auto ratings = shell->CallsNamed("FirstTimeRating");
        ASSERT_EQ(ratings.size(), c.ratings);
        if (c.ratings) {
            EXPECT_EQ(ratings[0].args,
                      (std::vector<std::string>{"", "", "market://details?id=com.example.riddle"}));
        }
        // The request itself sets the flag to 1; without a request the flag keeps the value it had
        // before the window opened.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("hasRegisterNotification"),
                  c.registers ? 1 : c.notificationFlag);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("first_rate_show"), c.ratings ? 1 : c.rateFlag);
    }
}

TEST_F(UIGameOverTest, ClosingTracksTheLevelsCloseOnce) {
    UIGameOver* window = Result(2, true, false, 3);
    ASSERT_TRUE(window);
    engine::Ref<UIGameOver> ref(window);
    // Puts the tracked state into the game first, so that the change made by closing can be seen.
    KorvathHelper::LevelOpen();
    window->Close();
    EXPECT_EQ(KorvathHelper::CurrentGameState(), GameState::OutTheGame);
    EXPECT_FALSE(IsOpen("GameOver"));
    // Sets the state back by hand: if the second close tracked the level again, it would turn to
    // OutTheGame once more.
    KorvathHelper::LevelOpen();
    // The pointer may still be used here because a closed window is destroyed only when the frame
    // ends; the second close therefore has to come before the step, after which the reference is
    // empty.
    window->Close();
    EXPECT_EQ(KorvathHelper::CurrentGameState(), GameState::InTheGame) << "a second close does nothing";
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(UIGameOverTest, GoRoomSceneHandsTheVillaItsOpenState) {
    GameData::SetTestModeABType(GameModeType::Mode_B);
    // The level holds its area under a more general type, so it is cast to the type that
    // GoRoomScene takes; a failed cast gives null and ends the test here.
    const auto area = std::dynamic_pointer_cast<RoomAreaConfig>(Level(5)->UnlockAreaConfig.get());
    ASSERT_TRUE(area);
    struct Case {
        Mode mode;
        std::shared_ptr<RoomAreaConfig> area;
        std::string key;
    };
    for (const Case& c : {Case{Mode::Visitor, nullptr, ""}, Case{Mode::Money, area, "Loft"}}) {
        harness->ClearTrace();
        // A leftover key must be cleared when no area is passed, or the villa would unlock an area
        // from an earlier visit.
        RoomSceneManager::UnlockAreaKey = "stale";
        // A static call, so no result window has to be open; the villa gets everything it needs
        // through RoomSceneManager's static fields, which are set before the scene loads.
        UIGameOver::GoRoomScene(c.mode, Level(4), c.area);
        EXPECT_EQ(RoomSceneManager::CurrentOpenMode, c.mode);
        EXPECT_EQ(RoomSceneManager::NextLevelConfig, Level(4));
        EXPECT_EQ(RoomSceneManager::UnlockAreaKey, c.key);
        Step(3);
        const auto loaded = harness->TraceEvents("scene_loaded");
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0]["scene"], "HouseScene");
        // The open mode decides which window the villa shows first, a visitor's or the one for
        // money.
        const char* window = c.mode == Mode::Visitor ? "RoomVisitor" : "RoomMoney";
        EXPECT_TRUE(StepUntilOneIsOpen({window, "MainMenu"}, 20.0)) << "the villa leads on";
    }
}

}  // namespace
}  // namespace rv
