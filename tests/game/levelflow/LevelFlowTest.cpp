/*
 * Runs the game binary on the first shipped level and follows what happens after the level ends.
 * Run combines a solution script with further steps, starts the game in a temporary folder and
 * returns its trace. Story reduces that trace to short lines for scenes, windows, results and
 * coins, which the tests compare in order, and TimeOf reads the time of a single event. The win
 * test taps its way on to the next level, while the loss test only waits for the replay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/JsonUtil.h"
#include "game/levelflow/ShippedLevels.h"
#include "support/EngineHarness.h"
#include "support/GameProcess.h"

namespace {

using namespace level_testing;
using testing_support::RunGame;
using testing_support::TempDir;

// The way on from a level's end through the real windows: the first level's scripts, then the result
// window's buttons.
class LevelFlowTest : public ::testing::Test {
protected:
    // Runs the first level with its `kind` script plus `extra` steps (scene times) for `seconds`.
    std::vector<engine::Json> Run(const char* kind, const engine::Json& extra, double seconds) {
        engine::Json doc = ReadJson(fs::path(RV_DEFAULT_ASSETS) / "Solutions" / (first.scene + "." + kind + ".json"));
        // The level is fixed to 0 on the command line below, so the script's own entry is dropped.
        doc.erase("level");
        // The extra steps use the same clock as the script's steps, so their times count from the
        // level scene and not from the end of the script.
        for (const auto& step : extra) doc["steps"].push_back(step);
        const fs::path input = dir.Write("input.json", engine::JsonUtil::Dump(doc));
        const fs::path shell = dir.Write("shell.json", R"({"network": "off"})");
        const fs::path trace = dir.path() / "trace.jsonl";
        const auto r = RunGame({"--headless", "--data-dir", (dir.path() / "data").string(), "--level", "0", "--input",
                                input.string(), "--shell", shell.string(), "--seconds", std::to_string(seconds),
                                "--trace", trace.string()},
                               dir.path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return TraceLines(trace);
    }
    // "ev:detail" lines of the events that tell the way through the windows.
    static std::vector<std::string> Story(const std::vector<engine::Json>& trace) {
        // Keeps the order of the trace and drops every other kind of event. A coins event with a
        // total of 80 becomes "coins:80"; one without a total would show as "coins:-1".
        std::vector<std::string> out;
        for (const auto& e : trace) {
            const std::string ev = e.value("ev", "");
            if (ev == "scene_loaded") out.push_back("scene:" + e.value("scene", ""));
            if (ev == "window_open") out.push_back("open:" + e.value("window", ""));
            if (ev == "level_end") out.push_back(std::string("end:") + (e.value("win", false) ? "win" : "loss"));
            if (ev == "coins") out.push_back("coins:" + std::to_string(e.value("total", -1)));
        }
        return out;
    }
    // Counts from 0, so nth = 2 is the third match. The && leaves nth alone for events of another
    // kind. The answer is -1 when there are too few matches.
    static double TimeOf(const std::vector<engine::Json>& trace, const std::string& ev, int nth = 0) {
        for (const auto& e : trace) {
            if (e.value("ev", "") == ev && nth-- == 0) return e.value("t", -1.0);
        }
        return -1;
    }

    // Has to stay above `first`, because members are initialised in the order they are declared.
    std::vector<CatalogueLevel> levels = ShippedLevels();
    // With an empty catalogue this is a blank level, so levels[0] is not read.
    CatalogueLevel first = levels.empty() ? CatalogueLevel{} : levels[0];
    TempDir dir;
};

TEST_F(LevelFlowTest, AWinPaysTheLevelsCoinsAndContinueStartsTheNextLevel) {
    // The expected story below reads levels[1].
    ASSERT_GE(levels.size(), 2u);
    // Read from the level's own asset, so a change to the reward does not break the test.
    const int money = ReadJson(AssetFile("Level/" + first.scene)).value("Money", 0);
    // Long after the result window has opened, the player taps Continue.
    const auto trace = Run("win", engine::Json::parse(R"([{"t": 9, "tap": "Btn_Continue"}])"), 16);
    // The whole story is compared, so the order counts too: the coins arrive after the result
    // window opens and before the next level is loaded.
    EXPECT_EQ(Story(trace),
              (std::vector<std::string>{"scene:ApplicationScene", "open:LaunchLoading", "scene:" + first.scene,
                                        "open:GamePlay", "end:win", "open:GameOver", "coins:" + std::to_string(money),
                                        "open:Preloading", "scene:" + levels[1].scene, "open:GamePlay"}));
}

TEST_F(LevelFlowTest, ALossReplaysTheLevelAfterTenSecondsOfGameTime) {
    // No extra steps: nobody taps in the result window, so the replay has to come from its
    // countdown. The 30 seconds cover the launch, the lost level, the countdown and the reload.
    const auto trace = Run("lose", engine::Json::array(), 30);
    const auto story = Story(trace);
    ASSERT_GE(story.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(story.begin() + 3, story.begin() + 8),
              (std::vector<std::string>{"open:GamePlay", "end:loss", "open:GameOver", "open:Preloading",
                                        "scene:" + first.scene}));
    const double over = TimeOf(trace, "level_end");
    // Load 0 is the application scene and load 1 the level's first start, so load 2 is the replay.
    const double replay = TimeOf(trace, "scene_loaded", 2);
    // The tolerance takes in the passage through the loading window: a level lost at 12.0 must be
    // loaded again between 21.9 and 22.1.
    EXPECT_NEAR(replay - over, 10.0, 0.1) << "the countdown runs on game time";
}

}  // namespace
