#include "ui/UIPreloading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "game/ui/UiFixture.h"
#include "level/LevelConfig.h"
#include "level/UIBranchChoice.h"
#include "level/LevelSetting.h"

namespace rv {
namespace {

// The shipped loading screen over a catalogue of 40 levels ("Level/L0_0" to "Level/L0_39").
class UIPreloadingTest : public ui_testing::UiFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the asset store used in the following lines belongs
        // to the fixture. The catalogue and the main menu are written before the root is created.
        UiFixture::SetUp();
        game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {40});
        WriteWindow("MainMenu");
        manager = CreateRoot();
        ASSERT_TRUE(manager);
    }

    UIPreloading* Open(std::function<void(UIPreloading&)> openEvent = {}) {
        UIPreloading* loading = manager->OpenWindow<UIPreloading>(EUIName::Preloading, std::move(openEvent));
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed opening is
        // recorded here and the null pointer is still returned to the caller.
        EXPECT_TRUE(loading);
        return loading;
    }

    UIManager* manager = nullptr;
};

TEST_F(UIPreloadingTest, OpenLevelWithoutALevelLoadsTheCurrentOne) {
    struct Case {
        int levelIndex;
        int lastPlay;
        int loaded;
        int storedLastPlay;
    };
    // Valid levels run from 0 to 39. An index of 12 loads level 12 and stores it as the last one
    // played, whatever was stored before. An index of 40 means no level is left, so the last one
    // played is loaded: 5 stays 5 and 39 stays 39, while 40 is out of range and becomes 0.
    const Case cases[] = {
        {12, 0, 12, 12},  {12, 40, 12, 12},  // an out-of-range last play is reset, then replaced
        {0, 0, 0, 0},     {39, 7, 39, 39},  {40, 5, 5, 5},  // every level cleared: the last one played
        {40, 40, 0, 0},                                     // ... reset when it is out of range
        {40, 39, 39, 39},
    };
    for (const Case& c : cases) {
        Restart();
        manager = CreateRoot();
        ASSERT_TRUE(manager);
        // Set as stored values: SetLevelIndex only ever raises the index.
        engine::PlayerPrefs::SetInt("LevelIndex", c.levelIndex);
        engine::PlayerPrefs::SetInt("LevelLastPlay", c.lastPlay);
        // The current level is static, so the one from an earlier case could still be set and
        // would break the null check made before the first frame.
        GameManager::CurrentLevel.reset();
        const std::string what =
            "LevelIndex " + std::to_string(c.levelIndex) + ", LevelLastPlay " + std::to_string(c.lastPlay);
        Open([](UIPreloading& loading) { loading.OpenLevel(nullptr); });
        EXPECT_EQ(GameManager::CurrentLevel, nullptr) << "nothing loads before the first frame; " << what;
        Step();
        ASSERT_TRUE(GameManager::CurrentLevel) << what;
        EXPECT_EQ(GameManager::CurrentLevel->Index, c.loaded) << what;
        // Compares the pointers as well, so the loaded level must be the catalogue's own entry and
        // not a copy with the same index.
        EXPECT_EQ(GameManager::CurrentLevel, LevelSetting::Instance()->GetLevelByIndex(c.loaded)) << what;
        EXPECT_EQ(GameData::GetLevelLastPlay(), c.storedLastPlay) << what;
        ASSERT_TRUE(Stored("LevelLastPlay")) << what;
    }
}

TEST_F(UIPreloadingTest, OpenLevelWithALevelLoadsItAndKeepsTheProgress) {
    // Progress 12, last play 4 and the requested level 30 all differ, so a stored value
    // overwritten by the request would be noticed.
    GameData::SetLevelIndex(12);
    GameData::SetLevelLastPlay(4);
    const auto level = LevelSetting::Instance()->GetLevelByIndex(30);
    WriteScene("L0_30");
    Open([&](UIPreloading& loading) { loading.OpenLevel(level); });
    Step();
    EXPECT_EQ(GameManager::CurrentLevel, level);
    EXPECT_EQ(GameData::GetLevelLastPlay(), 4);

    // The level scene comes up; the scene rule closes every window, which starts the fade, and opens
    // the main menu over it.
    Step();
    ASSERT_EQ(harness->TraceEvents("scene_loaded").size(), 1u);
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"MainMenu"}));
    // The close is traced when closing begins, so the entry is already there although the fade is
    // still to run.
    EXPECT_EQ(harness->TraceEvents("window_close")[0]["window"], "Preloading");
}

TEST_F(UIPreloadingTest, OpenMainSceneLoadsTheVilla) {
    WriteScene("HouseScene");
    Open([](UIPreloading& loading) { loading.OpenMainScene(); });
    Step(2);
    const auto loaded = harness->TraceEvents("scene_loaded");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]["scene"], "HouseScene");
    // The villa closes it as its window opens (the stand-in scene has no room controller: the window
    // manager opens the window of the villa's open mode).
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"MainMenu"}));
    EXPECT_EQ(harness->TraceEvents("window_close")[0]["window"], "Preloading");
}

TEST_F(UIPreloadingTest, DotsCycleOnceEveryDurationOfFixedSteps) {
    struct Case {
        float fixedStep;
        int framesPerDot;
    };
    // 0.1 s of fixed steps: 5 steps of 0.02 (at 60 frames a second, faster than real time), 6 of 1/60.
    const Case cases[] = {{0.02f, 5}, {1.0f / 60.0f, 6}};
    for (const Case& c : cases) {
        Restart();
        // The step length is set before the window opens, so the dots are counted with it from
        // their first frame.
        engine::Time::SetFixedDeltaTime(c.fixedStep);
        manager = CreateRoot();
        UIPreloading* loading = Open();
        ASSERT_TRUE(loading && loading->Label_Txt);
        EXPECT_FLOAT_EQ(loading->m_Duration, 0.1f);
        EXPECT_EQ(loading->m_PointMaxNum, 3);

        std::vector<std::string> shown;
        std::vector<int> changedAt;
        std::string last = loading->Label_Txt->text;
        // For five frames a dot this makes 21 frames, numbered 0 to 20. If the first change falls
        // in frames 1 to 5, exactly four changes fit in.
        for (int frame = 0; frame < 4 * c.framesPerDot + 1; ++frame) {
            Step();
            if (loading->Label_Txt->text != last) {
                last = loading->Label_Txt->text;
                shown.push_back(last);
                changedAt.push_back(frame);
            }
        }
        // After three dots the text goes straight back to one, with no empty text in between.
        EXPECT_EQ(shown, (std::vector<std::string>{".", "..", "...", "."})) << c.fixedStep;
        ASSERT_EQ(changedAt.size(), 4u);
        for (std::size_t i = 1; i < changedAt.size(); ++i) {
            // Only the distance between changes is compared, which leaves open in which frame the
            // first dot appears.
            EXPECT_EQ(changedAt[i] - changedAt[i - 1], c.framesPerDot) << c.fixedStep;
        }
    }
}

TEST_F(UIPreloadingTest, CloseFadesTheGroupOverTheCloseDuration) {
    UIPreloading* loading = Open();
    engine::Ref<UIPreloading> window(loading);
    Step();
    ASSERT_TRUE(loading->m_Group);
    EXPECT_FLOAT_EQ(loading->m_CloseDutation, 2.0f);
    loading->Close();
    EXPECT_TRUE(OpenNames().empty()) << "leaves the list as soon as closing starts";
    EXPECT_EQ(harness->TraceEvents("window_close").size(), 1u);

    // Closed between frames, the count starts once the next frame has ended: from frame 2 on, 2 s of
    // fixed steps of 0.02 take 100 frames. Opaque for the first half, then fading.
    struct Sample {
        int frame;
        float alpha;
    };
    // Up to frame f, f - 1 steps of 0.02 s have been counted, and the alpha is the time left,
    // capped at 1. At frame 61 that is 60 steps or 1.2 s, leaving 0.8. At frame 76 it is 1.5 s,
    // leaving 0.5, and at frame 100 it is 1.98 s, leaving 0.02.
    const Sample samples[] = {{1, 1.0f},  {26, 1.0f}, {51, 1.0f},  {61, 0.8f},
                              {76, 0.5f}, {91, 0.2f}, {100, 0.02f}};
    int frame = 0;
    for (const Sample& s : samples) {
        // Samples hold absolute frame numbers, so just the difference is stepped: 15 frames from
        // 61 to 76.
        Step(s.frame - frame);
        frame = s.frame;
        ASSERT_TRUE(window) << "frame " << frame;
        EXPECT_NEAR(loading->m_Group->alpha, s.alpha, 1e-4f) << "frame " << frame;
        EXPECT_EQ(loading->m_CanvasGroup->alpha, 1.0f) << "only the group fades";
    }
    Step();
    EXPECT_FALSE(window) << "the base close ends it at frame 101";
    // The count is still one: the base close at the end of the fade does not report the window a
    // second time.
    EXPECT_EQ(harness->TraceEvents("window_close").size(), 1u);
}

// Whether `obj` is the loading screen or lies inside it.
bool Inside(const engine::Object* obj, const UIPreloading& loading) {
    for (const engine::Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent()) {
        if (t == &loading.transform()) return true;
    }
    return false;
}

// A level entered through the loading screen: while the screen is opaque it covers everything, the
// level's dialogue box and its choices included, and takes every tap; from the first frame of the fade
// that shows the level through it, taps reach the level. Never shown and deaf at once.
TEST_F(UIPreloadingTest, ItCoversTheLevelAndItsDialogueUntilTheLevelShowsThenLetsTapsThrough) {
    // What the loaded level shows: a full-screen picture in the window the scene rule opens. The
    // loading screen opens over a window of the level before (the HUD whose replay was tapped).
    WriteWindow("MainMenu", "", "UIWindowBase", R"({"type": "Image"})");
    WriteWindow("Setting");
    ASSERT_TRUE(manager->OpenWindow(EUIName::Setting));
    const auto level = LevelSetting::Instance()->GetLevelByIndex(30);
    WriteScene("L0_30");
    UIPreloading* loading = Open([&](UIPreloading& l) { l.OpenLevel(level); });
    ASSERT_TRUE(loading && loading->m_Group && loading->m_CanvasGroup);
    engine::Ref<UIPreloading> window(loading);
    Step(2);
    ASSERT_EQ(OpenNames(), (std::vector<std::string>{"MainMenu"})) << "the level is up; the fade has begun";
    // The level's first line asks a question at once.
    UIBranchChoice::CreatChoice("?", true, {nullptr, nullptr}, [](int) {});
    UIBranchChoice* box = UIBranchChoice::Instance();
    ASSERT_TRUE(box);
    ASSERT_EQ(box->List_Choice.size(), 2u);
    const auto choiceAt = Engine().events().ScreenPointOf(*box->List_Choice[0]);
    ASSERT_TRUE(choiceAt);
    const engine::Vector2 middle{360, 1100};  // above the dialogue box

    int covered = 0;
    int showing = 0;
    for (int frame = 0; window && frame < 200; ++frame) {
        const bool opaque = loading->m_Group->alpha >= 1.0f;
        const auto onChoice = Engine().events().RaycastTop(*choiceAt);
        const auto onLevel = Engine().events().RaycastTop(middle);
        const auto front = engine::UIModule::Of(Engine()).CanvasesFrontToBack();
        ASSERT_FALSE(front.empty());
        EXPECT_TRUE(Inside(&front.front()->gameObject(), *loading))
            << "frame " << frame << ": drawn over every other canvas, the dialogue box's too";
        if (opaque) {
            ++covered;
            EXPECT_TRUE(Inside(onChoice.object, *loading)) << "frame " << frame << ": the covered choice";
            EXPECT_TRUE(Inside(onLevel.object, *loading)) << "frame " << frame << ": the covered level";
        } else {
            ++showing;
            EXPECT_TRUE(onChoice.object && onChoice.object->transform().IsChildOf(box->List_Choice[0]->transform()))
                << "frame " << frame << " (alpha " << loading->m_Group->alpha << "): the showing choice";
            EXPECT_FALSE(Inside(onLevel.object, *loading))
                << "frame " << frame << " (alpha " << loading->m_Group->alpha << "): the showing level";
        }
        Step();
    }
    EXPECT_FALSE(window) << "the fade ends";
    EXPECT_GT(covered, 40);
    EXPECT_GT(showing, 40);
}

TEST_F(UIPreloadingTest, AnInvisibleLoadingScreenDisappearsAtOnce) {
    UIPreloading* loading = Open([](UIPreloading& l) { l.SetAlpha0(); });
    engine::Ref<UIPreloading> window(loading);
    EXPECT_EQ(loading->m_CanvasGroup->alpha, 0.0f);
    EXPECT_FALSE(loading->m_CanvasGroup->blocksRaycasts) << "what shows nothing takes no taps";
    Step();
    loading->Close();
    Step();
    EXPECT_FALSE(window);
    EXPECT_TRUE(OpenNames().empty());
}

}  // namespace
}  // namespace rv
