// The level session controller: stages one after another, the events the HUD hears and their order,
// the level remembered across the load, the hint drawing and the banner.
#include "level/GameManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NodesFixture.h"
#include "core/GameData.h"
#include "level/LevelConfig.h"
#include "platform/Common.h"
#include "support/EngineHarness.h"

namespace nodes_testing {
namespace {

using testing_support::EngineHarness;

// A stage whose mode "M<i>" wins it with the empty key and loses it with "lose".
std::string StageGraph(int i) {
    // The number ties a stage to its mode: for 1 the graph is "Stage1" and plays "M1". Entries of
    // branchChoices pair with outputs by position, so the key "" leads to "win" and "lose" to
    // "lose". The second GameOver node sets no "win" and counts as a loss.
    const std::string n = std::to_string(i);
    return R"({"name": "Stage)" + n + R"(", "start": "play", "nodes": [
        {"id": "play", "type": "ModePlayNode", "outputs": ["win", "lose"],
         "parameters": {"targetMode": "M)" +
           n + R"(", "branchChoices": ["", "lose"]}},
        {"id": "win", "type": "GameOver", "parameters": {"win": true}},
        {"id": "lose", "type": "GameOver"}]})";
}

// Tests play a whole level without real mechanics: Finish ends a stage's mode with a key, the
// stage's graph turns that key into a win or a loss, and the controller's reaction is read from
// the trace.
class GameManagerTest : public NodesFixture {
protected:
    // Three stages (tree objects "Stage0".."Stage2", ids 1..3, before the controller), their modes
    // (ids 11..13) and the controller "Level" (id 20) with an inactive hint drawing (id 21).
    // With `startAtLoad` the level is started at once, as a HUD opened by the scene load may do, before
    // the controller's first frame.
    void LoadLevel(const std::string& firstTreeFields = "", bool startAtLoad = false) {
        std::string objects;
        for (int i = 0; i < 3; ++i) {
            // The graph is written before the scene loads, because the tree component refers to it
            // by path.
            WriteGraph("Stage" + std::to_string(i), StageGraph(i));
            // The extra fields land inside the first tree's component, right after the graph's
            // closing quote, so the text passed in must begin with a comma.
            objects += R"({"id": )" + std::to_string(1 + i) + R"(, "name": "Stage)" + std::to_string(i) +
                       R"(", "components": [{"type": "DialogueTreeController", "graph": "Graphs/Stage)" +
                       std::to_string(i) + "\"" + (i == 0 ? firstTreeFields : "") + "}]}, ";
            objects += ModeObject(11 + i, 'M' + std::to_string(i)) + ", ";
        }
        // The controller goes last and without a trailing comma; every object before it ends in
        // one, which keeps the joined list valid JSON.
        objects += R"({"id": 20, "name": "Level", "components": [{"type": "GameManager",
            "Trees": [{"ref": 1}, {"ref": 2}, {"ref": 3}], "HintRoot": {"ref": 21}}],
            "children": [{"id": 21, "name": "Hint", "active": false}]})";
        ASSERT_TRUE(LoadScene("Level3", "[" + objects + "]"));
        manager = rv::GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager, Get<rv::GameManager>("Level"));
        // This must come before the Step, which runs the controller's first frame.
        if (startAtLoad) manager->GameStart();
        Step(1);
        // What the HUD would see: each event with the stage position and whether it is the last.
        manager->OnLevelStart.Connect([this] { Mark("start " + std::to_string(manager->NowIndex())); });
        // Both hooks are connected after the first frame, so a level started at load leaves no
        // "hud.start 0" mark.
        manager->OnGameOver.Connect([this](bool win) {
            Mark(std::string("over ") + (win ? "true " : "false ") + std::to_string(manager->NowIndex()) +
                 (manager->IsEnd() ? " end" : ""));
        });
        // Taking the flow also empties it, so each test starts with a clean trace and can still
        // inspect what the load did.
        loadFlow = TakeFlow();
    }
    static void Mark(const std::string& what) { EngineHarness::Mark("hud", what); }

    // The level's part of the trace: HUD hooks, stage ends and stage dialogues starting and ending.
    Strings Stages() {
        // Lines of other kinds are dropped for good, since the flow is emptied here too. Some
        // tests call this only to discard what has happened so far.
        Strings out;
        for (const std::string& s : TakeFlow()) {
            if (s.rfind("hud.", 0) == 0 || s.rfind("stage ", 0) == 0 || s.rfind("dialogue ", 0) == 0)
                out.push_back(s);
        }
        return out;
    }
    // End is ignored by a mode that is off, so the stage must already be playing for this to have
    // an effect.
    void Finish(int stage, const std::string& key) { Get<TestMode>('M' + std::to_string(stage))->End(key); }
    dialogue::DialogueTreeController* Tree(int i) {
        return Get<dialogue::DialogueTreeController>("Stage" + std::to_string(i));
    }

    rv::GameManager* manager = nullptr;
    Strings loadFlow;  // the trace of the load and the first frame
};

TEST_F(GameManagerTest, StagesRunOneAfterAnotherAndTheLastWinEndsTheLevel) {
    LoadLevel();
    EXPECT_EQ(manager->TotalIndex(), 3);
    manager->GameStart();
    EXPECT_EQ(Stages(), (Strings{"hud.start 0", "dialogue Stage0 start"}));

    // The game-over event comes before the next stage starts: listeners see the stage that ended.
    Finish(0, "");
    // The next stage starts while the old graph is still inside its GameOver node, which is why
    // the end of Stage0's dialogue comes last. The index is still 0 in the over event and 1 by the
    // start event.
    EXPECT_EQ(Stages(), (Strings{"stage 0 true false", "hud.over true 0", "hud.start 1",
                                 "dialogue Stage1 start", "dialogue Stage0 end true"}));
    Finish(1, "");
    EXPECT_EQ(Stages(), (Strings{"stage 1 true false", "hud.over true 1", "hud.start 2",
                                 "dialogue Stage2 start", "dialogue Stage1 end true"}));
    Finish(2, "");
    EXPECT_EQ(Stages(), (Strings{"stage 2 true true", "hud.over true 2 end", "dialogue Stage2 end true"}));
    // The index stays on the last stage, 2 of 3, and does not run past the list.
    EXPECT_EQ(manager->NowIndex(), 2);
    EXPECT_TRUE(manager->IsEnd());
}

TEST_F(GameManagerTest, TheStageOverTraceLineIsExact) {
    LoadLevel();
    manager->GameStart();
    Finish(0, "");
    Finish(1, "lose");
    Strings lines;
    for (const auto& j : harness->TraceEvents("stage_over")) {
        // Time and frame are removed from a copy, so the comparison covers only the fields that
        // describe the stage, in their written order.
        engine::Json rest = j;
        rest.erase("t");
        rest.erase("frame");
        lines.push_back(rest.dump());
    }
    EXPECT_EQ(lines, (Strings{R"({"ev":"stage_over","stage":0,"win":true,"isEnd":false})",
                              R"({"ev":"stage_over","stage":1,"win":false,"isEnd":false})"}));
}

TEST_F(GameManagerTest, ALossStartsNothingAndStaysAtItsStage) {
    LoadLevel();
    manager->GameStart();
    Finish(0, "");
    // Discards the first stage's lines, so that the next check sees the loss alone.
    Stages();
    Finish(1, "lose");
    EXPECT_EQ(Stages(), (Strings{"stage 1 false false", "hud.over false 1", "dialogue Stage1 end true"}));
    EXPECT_EQ(manager->NowIndex(), 1);
    EXPECT_FALSE(Tree(2)->IsRunning());
}

TEST_F(GameManagerTest, AStageEndStopsTheModesStillRunningAndTheLevelEndsOnce) {
    LoadLevel();
    manager->GameStart();
    // A judge begun beside the stage's mechanic, with a time-out that would come after the end.
    auto* judge = Get<TestMode>("M2");
    // M2 belongs to a stage that never starts here, so only this test begins it, and its "stop"
    // line can only come from the end of stage 0.
    judge->timeOut = 2.0f;
    judge->Begin([](const std::string&) { EngineHarness::Mark("judge", "finished"); });
    TakeFlow();

    Finish(0, "lose");
    // Three seconds pass the judge's 2 s time-out; had it been left on, its "judge.finished" mark
    // would show up in the flow.
    harness->StepSeconds(3.0);
    // M2 gets a "stop" and not an "end" line: it is switched off without its callback being
    // called. This happens before the stage is reported, so listeners find no mode still running.
    EXPECT_EQ(TakeFlow(), (Strings{"end M0 lose", "continue play 1", "node lose", "stop M2", "stage 0 false false",
                                   "hud.over false 0", "continue lose 0", "dialogue Stage0 end true"}));
    EXPECT_FALSE(judge->enabled());

    // A stage end after the level's end (a late branch) is reported and changes nothing.
    log.Clear();
    manager->GameOver(true);
    // The late win leaves no trace line and does not advance the index; the warning is its only
    // effect.
    EXPECT_EQ(TakeFlow(), Strings{});
    EXPECT_EQ(manager->NowIndex(), 0);
    EXPECT_FALSE(Tree(1)->IsRunning());
    EXPECT_EQ(log.Messages(engine::LogType::Warning),
              Strings{"GameManager 'Level': the level is over; a later win of stage 0 is ignored"});
}

TEST_F(GameManagerTest, ForcedWinJumpsToTheLastStage) {
    LoadLevel();
    manager->GameStart();
    Stages();
    manager->TestForceGameWin(true);
    // The index jumps from 0 to 2 before the report, so listeners see the end of the level. No
    // "hud.start" appears, because the stages in between are skipped, not played.
    EXPECT_EQ(Stages(), (Strings{"stage 2 true true", "hud.over true 2 end"}));
    EXPECT_EQ(manager->NowIndex(), 2);
    EXPECT_FALSE(Tree(1)->IsRunning());
    EXPECT_FALSE(Tree(2)->IsRunning());
}

TEST_F(GameManagerTest, TreesAreStoppedAtTheFirstStartSoThatNoStageRunsBeforeGameStart) {
    LoadLevel(R"(, "autoStart": true)");
    EXPECT_FALSE(Tree(0)->IsRunning());
    Strings stage0;
    for (const std::string& s : loadFlow) {
        if (s.rfind("dialogue Stage0", 0) == 0) stage0.push_back(s);
    }
    // The tree starts by itself during the load and is then stopped by the controller, hence "end
    // false"; a dialogue that runs to its finish reports "end true".
    EXPECT_EQ(stage0, (Strings{"dialogue Stage0 start", "dialogue Stage0 end false"}));
    manager->GameStart();
    EXPECT_EQ(Stages(), (Strings{"hud.start 0", "dialogue Stage0 start"}));
}

TEST_F(GameManagerTest, AStageStartedBeforeTheControllersFirstFrameKeepsRunning) {
    // GameStart has already run when the controller's first frame comes. The stopping of trees in
    // that frame must spare this stage, or the level would hang with nothing playing.
    LoadLevel("", true);
    EXPECT_TRUE(Tree(0)->IsRunning());
    EXPECT_EQ(manager->NowIndex(), 0);
    // Going on to stage 1 shows that the first stage was still connected to the controller, not
    // merely marked as running.
    Finish(0, "");
    EXPECT_TRUE(Tree(1)->IsRunning());
    EXPECT_EQ(manager->NowIndex(), 1);
}

TEST_F(GameManagerTest, TheHintDrawingIsShownOnRequest) {
    LoadLevel();
    ASSERT_FALSE(Find("Hint")->activeSelf());
    ASSERT_TRUE(manager->CallMethod("ActiveHint"));
    EXPECT_TRUE(Find("Hint")->activeSelf());

    // This controller has no HintRoot, and asking for the hint must then pass without an error.
    // The instance is fetched again because `manager` still points to the controller of the first
    // scene.
    ASSERT_TRUE(
        LoadScene("NoHint", R"([{"id": 1, "name": "Level", "components": [{"type": "GameManager"}]}])"));
    ASSERT_NE(rv::GameManager::Instance(), nullptr);
    rv::GameManager::Instance()->ActiveHint();
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GameManagerTest, TheControllerAsksForTheBannerWhenCreated) {
    LoadLevel();
    // The whole list is compared, so a second request for the banner would fail as well.
    EXPECT_EQ(shell->CallsNamed("ShowBanner"),
              (std::vector<shell::ScriptedShell::Call>{
                  {"ShowBanner", {std::to_string(rv::Common::kBannerBottom)}}}));
}

TEST_F(GameManagerTest, DestroyingTheControllerStopsEverySoundEffectAndClearsTheInstance) {
    LoadLevel();
    // The sound has to be playing beforehand, or its silence after the destruction would prove
    // nothing.
    ASSERT_GE(rv::Common::PlaySoundEffect("Common:water"), 0);
    Step(2);
    ASSERT_TRUE(rv::Common::IsPlaySoundEffect("Common:water")) << "a looping sound goes on by itself";
    world().Destroy(Find("Level"));
    Step(1);
    EXPECT_FALSE(rv::Common::IsPlaySoundEffect("Common:water"));
    EXPECT_EQ(rv::GameManager::Instance(), nullptr);
}

// One way of asking for a level's scene. The text in `what` becomes part of the test's name, so it
// may hold only letters and digits.
struct LoadCase {
    const char* what;
    std::string forceScene;  // the config's ForceSceneName
    std::string scene;       // the scene that loads
    bool isAsync;
};

class SetConfigToLoadScene : public NodesFixture, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SetConfigToLoadScene, RemembersTheLevelAndItsClearTimesAndLoadsItsScene) {
    const LoadCase& c = GetParam();
    // With an empty ForceSceneName the level loads the scene named like its own asset, "First";
    // otherwise the forced name wins. Both scenes exist, so a wrong choice shows up as the wrong
    // active scene and not as a failed load.
    assets.Write("Level/First.asset.json",
                 R"({"type": "LevelConfig", "Index": 4, "ForceSceneName": ")" + c.forceScene + R"("})");
    for (const char* scene : {"First", "Forced"})
        assets.Write(std::string("Scenes/") + scene + ".scene.json",
                     R"({"objects": [{"name": "In)" + std::string(scene) + R"("}]})");
    ASSERT_TRUE(LoadScene("Menu", "[]"));
    // Two calls bring the count to 2, the value that SetConfigToLoadScene is expected to copy.
    rv::GameData::SetLevelClearTimes(false);
    rv::GameData::SetLevelClearTimes(false);
    auto config = rv::LevelConfig::Load(harness->engine().assets(), "Level/First");
    ASSERT_NE(config, nullptr);

    rv::GameManager::SetConfigToLoadScene(config, c.isAsync);
    EXPECT_EQ(rv::GameManager::CurrentLevel, config);
    EXPECT_EQ(rv::GameManager::CurrentLevelClearTimes, 2);
    EXPECT_EQ(harness->engine().scenes().activeSceneName(), "Menu") << "the load happens between frames";
    // One step is enough for the asynchronous load as well.
    Step(1);
    EXPECT_EQ(harness->engine().scenes().activeSceneName(), c.scene);
    EXPECT_NE(Find("In" + c.scene), nullptr);

    // The stored count rises to 3 while the copy stays at 2, so a level sees how often it had been
    // cleared before this play.
    rv::GameData::SetLevelClearTimes(false);
    ASSERT_EQ(rv::GameData::GetLevelClearTimes(), 3);
    EXPECT_EQ(rv::GameManager::CurrentLevelClearTimes, 2) << "the value read when the load was asked for";
    EXPECT_EQ(rv::GameManager::CurrentLevel, config) << "kept across the load";
}

INSTANTIATE_TEST_SUITE_P(Loads, SetConfigToLoadScene,
                         ::testing::Values(LoadCase{"OwnScene", "", "First", false},
                                           LoadCase{"OwnSceneAsync", "", "First", true},
                                           LoadCase{"ForcedScene", "Forced", "Forced", false}),
                         [](const auto& param) { return std::string(param.param.what); });

// The plain fixture is enough, as no level is set up. CurrentLevel is static, so the null check
// also relies on no level being left over from an earlier test.
TEST_F(NodesFixture, SetConfigToLoadSceneWithoutALevelIsReportedAndChangesNothing) {
    ASSERT_TRUE(LoadScene("Menu", "[]"));
    rv::GameManager::SetConfigToLoadScene(nullptr, false);
    // A load that had been requested would take place in this step, so the scene is checked only
    // after it.
    Step(1);
    EXPECT_EQ(rv::GameManager::CurrentLevel, nullptr);
    EXPECT_EQ(harness->engine().scenes().activeSceneName(), "Menu");
    EXPECT_EQ(Errors(), Strings{"SetConfigToLoadScene: no level given"});
}

}  // namespace
}  // namespace nodes_testing
