// A fixture level of three stages played headless from its scene load with scripted taps: its graphs
// use every script node and task type and the dialogue box.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dialogue/DialogueTreeController.h"
#include "dialogue/ObjectReference.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/view/Camera.h"
#include "core/GameData.h"
#include "game/core/GameTestFixture.h"
#include "level/GameManager.h"
#include "level/LevelConfig.h"
#include "level/UIBranchChoice.h"

namespace {

using engine::Json;
using engine::Object;

constexpr const char* kScene = "LevelPlay";

// One OnGameOver as its listener saw it.
struct StageEnd {
    bool win;
    int nowIndex;
    bool isEnd;
    // Whether the following stage's tree was already running at that moment; also false when there
    // is no following stage.
    bool nextStageRunning;
};

// Plays the level inside the test's own engine. Play connects listeners that fill `ends` and
// `levelModeOvers`, and everything else is read afterwards from the trace or from the objects in
// the scene. A test calls Play once, before its checks.
class LevelPlayTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto& assets = harness->engine().assets();
        assets.AddFallbackRoot(std::string(RV_TEST_FIXTURES) + "/levelplay");
        assets.AddFallbackRoot(std::string(RV_TEST_FIXTURES) + "/skeleton");
        assets.AddFallbackRoot(RV_DEFAULT_ASSETS);
        // Both are static and outlive a test, so values left by an earlier test in the same
        // process have to be cleared.
        rv::GameManager::CurrentLevel.reset();
        rv::GameManager::CurrentLevelClearTimes = 0;
    }

    // The run must not have logged errors or warnings: a graph or scene problem shows here first.
    void TearDown() override {
        for (engine::LogType type : {engine::LogType::Error, engine::LogType::Warning})
            for (const std::string& m : log.Messages(type)) ADD_FAILURE() << m;
        GameFixture::TearDown();
    }

    // Loads the level by its catalogue entry, as the loading window does, then starts it as the HUD
    // does once the scene is up. `steps` play from the scene's load.
    void Play(const std::string& steps, double seconds) {
        std::optional<std::string> scene;
        std::vector<engine::ScriptedInput::Step> parsed;
        std::string error;
        // The steps are spliced into the document as text, so they must be a complete JSON array.
        // A failed ASSERT leaves only Play; the test body that called it carries on.
        ASSERT_TRUE(engine::ScriptedInput::Parse(Json::parse(R"({"scene": "LevelPlay", "steps": )" + steps + "}"),
                                                 scene, parsed, error))
            << error;
        // The input is added before the scene is requested, so that it is in place when the load
        // starts its clock.
        auto input = std::make_unique<engine::ScriptedInput>(scene, std::move(parsed));
        input->Attach(harness->engine());
        harness->engine().AddInputSource(std::move(input));

        auto config = rv::LevelConfig::Load(harness->engine().assets(), "Level/LevelPlay");
        ASSERT_TRUE(config);
        rv::GameManager::SetConfigToLoadScene(config, false);
        // The request takes effect in this step, and only after it do the scene and its
        // GameManager exist.
        harness->Step();
        ASSERT_EQ(harness->engine().scenes().activeSceneName(), kScene);
        rv::GameManager* manager = rv::GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        // Connected before GameStart, so that no stage can start or end unheard.
        manager->OnGameOver.Connect([this, manager](bool win) {
            const int next = manager->NowIndex() + 1;
            // The bound is tested before Trees is indexed: after the last of three stages next is
            // 3, and the answer is false without touching Trees[3].
            const bool running = next < manager->TotalIndex() && manager->Trees[next]->IsRunning();
            ends.push_back({win, manager->NowIndex(), manager->IsEnd(), running});
        });
        manager->OnLevelStart.Connect([this, manager] {
            // The player asks for the hint as the last stage starts; finishing its mechanic hides it.
            if (manager->NowIndex() == 2) manager->ActiveHint();
        });
        manager->OnLevelModeOver.Connect([this] { ++levelModeOvers; });
        manager->GameStart();
        harness->StepSeconds(seconds);
    }

    // Inactive objects too.
    Object* Find(const std::string& name) {
        Object* found = dialogue::ObjectReference::Find(harness->engine().world(), name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // "graph:node:output" of every continue, in order.
    std::vector<std::string> Continues() {
        // Door's continue in the first stage reads "LevelPlay Stage 1:door:0".
        std::vector<std::string> out;
        for (const Json& e : harness->TraceEvents("dialogue_continue"))
            out.push_back(e["graph"].get<std::string>() + ":" + e["node"].get<std::string>() + ":" +
                          std::to_string(e["output"].get<int>()));
        return out;
    }
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const Json& e : harness->TraceEvents("sound")) out.push_back(e["key"]);
        return out;
    }
    std::vector<std::string> Started() {
        std::vector<std::string> out;
        for (const Json& e : harness->TraceEvents("dialogue_start")) out.push_back(e["graph"]);
        return out;
    }

    std::vector<StageEnd> ends;
    int levelModeOvers = 0;
};

// Times are seconds from the scene's load, and each must fall when its target is already waiting
// for the tap. Door finishes the first stage, the choice and the left button belong to the second,
// and Star finishes the third.
constexpr const char* kWinSteps = R"([
  {"t": 2.0, "tap": "Door"},
  {"t": 3.6, "tap": "Btn_Choice0"},
  {"t": 4.3, "tap": "LeftButton"},
  {"t": 9.6, "tap": "Star"}
])";

TEST_F(LevelPlayTest, TappingThroughWinsAllThreeStagesInOrder) {
    // Leaves 1.4 seconds after the last tap at 9.6 for the final stage to end.
    Play(kWinSteps, 11.0);

    // Each stage ends won; OnGameOver is raised before the next stage starts, with the ended stage's
    // index and end flag.
    ASSERT_EQ(ends.size(), 3u);
    // Only the last stage carries the end flag, and in no case may the following stage already be
    // running.
    const StageEnd expected[] = {{true, 0, false, false}, {true, 1, false, false}, {true, 2, true, false}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ends[i].win, expected[i].win) << i;
        EXPECT_EQ(ends[i].nowIndex, expected[i].nowIndex) << i;
        EXPECT_EQ(ends[i].isEnd, expected[i].isEnd) << i;
        EXPECT_FALSE(ends[i].nextStageRunning) << i;
    }
    auto overs = harness->TraceEvents("stage_over");
    ASSERT_EQ(overs.size(), 3u);
    // Time and frame are copied from the event itself, so their values are left open. Every other
    // member must match, and an additional one would fail the comparison.
    EXPECT_EQ(overs[2], (Json{{"t", overs[2]["t"]}, {"frame", overs[2]["frame"]}, {"ev", "stage_over"},
                              {"stage", 2}, {"win", true}, {"isEnd", true}}));
    EXPECT_EQ(Started(), (std::vector<std::string>{"LevelPlay Stage 1", "LevelPlay Stage 2", "LevelPlay Stage 3"}));

    // The branches the taps took.
    const std::vector<std::string> continues = Continues();
    // Only these steps are looked for, so other continues between them are allowed. Output 0 of
    // "ask" and "pair" stands for the first choice and the left button.
    for (const char* step : {"LevelPlay Stage 1:door:0", "LevelPlay Stage 2:ask:0", "LevelPlay Stage 2:pair:0",
                             "LevelPlay Stage 3:star:0"})
        EXPECT_NE(std::find(continues.begin(), continues.end(), step), continues.end()) << step;

    // What the tasks did to the scene.
    EXPECT_NEAR(Find("Door")->transform().position().y, 4.0f, 1e-3f);
    EXPECT_NEAR(Find("Crate")->transform().position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(Find("Crate")->transform().eulerAngles().z, 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Find("Main Camera")->GetComponent<engine::Camera>()->orthographicSize, 5.0f);
    EXPECT_TRUE(Find("Cat")->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo().IsName("Landed"));
    auto* ball = Find("Ball")->GetComponent<engine::Rigidbody2D>();
    // The graph switches the simulation on during the level; the losing run below ends with it
    // still off.
    EXPECT_TRUE(ball->simulated());
    EXPECT_LT(ball->position().y, 0.0f) << "the ball fell once simulated";
    EXPECT_FALSE(Find("Hint")->activeSelf()) << "the last mechanic's end hides the hint";
    // Raised once for the whole level and not once for each of the three stages.
    EXPECT_EQ(levelModeOvers, 1);
    // The full list in playing order, so an extra or repeated sound fails as well.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Common:MC_think", "Common:button", "Common:MC_run",
                                                  "Common:MC_yeah"}));

    // Every mode began and ended once, with the empty key.
    auto begins = harness->TraceEvents("mode_begin");
    auto modeEnds = harness->TraceEvents("mode_end");
    // The two buttons of the second stage begin together, which makes 1 + 2 + 1 = 4. Only the
    // tapped one ends, so there are 3 ends.
    ASSERT_EQ(begins.size(), 4u) << "door, the two buttons, the star";
    EXPECT_EQ(modeEnds.size(), 3u) << "the right button never finished";
}

TEST_F(LevelPlayTest, TheWrongPictureLosesStageTwoAndNothingFollows) {
    // The same start as the winning run, but with the other choice. The run goes on for 4.4
    // seconds after that tap, which gives a third stage time to show up if it were started by
    // mistake.
    Play(R"([{"t": 2.0, "tap": "Door"}, {"t": 3.6, "tap": "Btn_Choice1"}])", 8.0);

    ASSERT_EQ(ends.size(), 2u);
    EXPECT_TRUE(ends[0].win);
    EXPECT_FALSE(ends[1].win);
    EXPECT_EQ(ends[1].nowIndex, 1);
    EXPECT_FALSE(ends[1].isEnd);
    rv::GameManager* manager = rv::GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->NowIndex(), 1) << "a loss leaves the stage where it was";
    EXPECT_EQ(Started(), (std::vector<std::string>{"LevelPlay Stage 1", "LevelPlay Stage 2"}));
    auto overs = harness->TraceEvents("stage_over");
    ASSERT_EQ(overs.size(), 2u);
    EXPECT_EQ(overs[1]["stage"], 1);
    EXPECT_EQ(overs[1]["win"], false);
    // The trace shows no third start, and the tree itself confirms it.
    EXPECT_FALSE(manager->Trees[2]->IsRunning());
    EXPECT_FALSE(Find("Ball")->GetComponent<engine::Rigidbody2D>()->simulated());
}

TEST_F(LevelPlayTest, TheLevelLoadRemembersItsCatalogueEntryAndTheClearCounter) {
    // Each call adds one to the saved counter, so it stands at 4 before the level is loaded.
    for (int i = 0; i < 4; ++i) rv::GameData::SetLevelClearTimes(false);
    // No taps and hardly any time: the values checked here are set by the load itself.
    Play("[]", 0.1);
    ASSERT_TRUE(rv::GameManager::CurrentLevel);
    EXPECT_EQ(rv::GameManager::CurrentLevel->SceneName(), kScene);
    EXPECT_EQ(rv::GameManager::CurrentLevelClearTimes, 4);
    // The saved counter goes on to 5, while the number taken at the load stays at 4; it is a copy
    // and does not follow later changes.
    rv::GameData::SetLevelClearTimes(false);
    EXPECT_EQ(rv::GameData::GetLevelClearTimes(), 5);
    EXPECT_EQ(rv::GameManager::CurrentLevelClearTimes, 4);
}

}  // namespace
