// The way on through the real windows, played by the game binary as a player would: start after start,
// with scripted taps by object name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/PreferenceStore.h"
#include "engine/util/JsonUtil.h"
#include "game/levelflow/ShippedLevels.h"
#include "support/EngineHarness.h"
#include "support/GameProcess.h"

namespace {

using namespace level_testing;
using testing_support::RunGame;
using testing_support::TempDir;

class MenuFlowBinaryTest : public ::testing::Test {
protected:
    // One start of the game on the test's data folder, offline, playing `script` for `seconds`.
    std::vector<engine::Json> Start(const engine::Json& script, double seconds, std::vector<std::string> extra = {}) {
        const fs::path input = dir.Write("input" + std::to_string(runs) + ".json", engine::JsonUtil::Dump(script));
        const fs::path shell = dir.Write("shell.json", R"({"network": "off"})");
        const fs::path trace = dir.path() / ("trace" + std::to_string(runs++) + ".jsonl");
        std::vector<std::string> args{"--headless", "--data-dir", data().string(), "--input", input.string(),
                                      "--shell", shell.string(), "--seconds", std::to_string(seconds),
                                      "--trace", trace.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto r = RunGame(args, dir.path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return TraceLines(trace);
    }
    fs::path data() const { return dir.path() / "data"; }

    // "scene:NAME", "open:WINDOW" and "end:win|loss" in the order they happened.
    static std::vector<std::string> Story(const std::vector<engine::Json>& trace) {
        std::vector<std::string> out;
        for (const auto& e : trace) {
            const std::string ev = e.value("ev", "");
            if (ev == "scene_loaded") out.push_back("scene:" + e.value("scene", ""));
            if (ev == "window_open") out.push_back("open:" + e.value("window", ""));
            if (ev == "level_end") out.push_back(std::string("end:") + (e.value("win", false) ? "win" : "loss"));
        }
        return out;
    }
    static double LoadTime(const std::vector<engine::Json>& trace, const std::string& scene) {
        for (const auto& e : trace) {
            if (e.value("ev", "") == "scene_loaded" && e.value("scene", "") == scene) return e.value("t", -1.0);
        }
        return -1.0;
    }
    // A shipped win script's steps, their times moved by `offset` seconds.
    static engine::Json WinSteps(const std::string& scene, double offset) {
        engine::Json steps = ReadJson(fs::path(RV_DEFAULT_ASSETS) / "Solutions" / (scene + ".win.json"))["steps"];
        for (auto& step : steps) step["t"] = step["t"].get<double>() + offset;
        return steps;
    }
    static engine::Json Script(const std::string& scene, engine::Json steps) {
        return {{"scene", scene}, {"steps", std::move(steps)}};
    }

    TempDir dir;
    int runs = 0;
};

TEST_F(MenuFlowBinaryTest, AFreshInstallPlaysLevelOneThenEveryStartLandsInTheVillaWithItsMainMenu) {
    // First start: straight into level 1, won, then the player quits on the result screen.
    const auto first = Start(Script("Level_1", WinSteps("Level_1", 0)), kLaunchSeconds + 9);
    EXPECT_EQ(Story(first), (std::vector<std::string>{"scene:ApplicationScene", "open:LaunchLoading", "scene:Level_1",
                                                      "open:GamePlay", "end:win", "open:GameOver"}));

    // Second start: the villa with the main menu over it; its start button plays level 2 through the
    // loading screen, under the HUD.
    const engine::Json start = engine::Json::parse(R"([{"t": 1.5, "tap": "Btn_StartGame"}])");
    const auto second = Start(Script("HouseScene", start), kLaunchSeconds + 5);
    EXPECT_EQ(Story(second),
              (std::vector<std::string>{"scene:ApplicationScene", "open:LaunchLoading", "open:MainMenu",
                                        "scene:HouseScene", "open:Preloading", "scene:Level_2", "open:GamePlay"}))
        << "the villa opens its menu as it loads, before the load's own trace line";
    const double level2 = LoadTime(second, "Level_2") - LoadTime(second, "HouseScene");
    ASSERT_GT(level2, 1.5);

    // Third start: the same way into level 2, won, then "Main" on the result screen: back to the villa
    // and its main menu, where the next start button names level 3.
    engine::Json steps = start;
    for (const auto& step : WinSteps("Level_2", level2)) steps.push_back(step);
    const double main = steps.back()["t"].get<double>() + 5;  // the result screen is up
    steps.push_back({{"t", main}, {"tap", "Btn_Main"}});
    const auto third = Start(Script("HouseScene", steps), kLaunchSeconds + main + 3);
    EXPECT_EQ(Story(third),
              (std::vector<std::string>{"scene:ApplicationScene", "open:LaunchLoading", "open:MainMenu",
                                        "scene:HouseScene", "open:Preloading", "scene:Level_2", "open:GamePlay",
                                        "end:win", "open:GameOver", "open:Preloading", "open:MainMenu",
                                        "scene:HouseScene"}));
}

TEST_F(MenuFlowBinaryTest, ContinuingAfterTheFirstClearOfLevelSixLeavesAWayOn) {
    {
        std::string error;
        fs::create_directories(data());
        auto store = engine::PreferenceStore::Open(data() / "prefs.db", error);
        ASSERT_NE(store, nullptr) << error;
        ASSERT_TRUE(store->SetInt("_FirstPlay_", 1));
        ASSERT_TRUE(store->SetInt("LevelIndex", 5));
    }
    engine::Json steps = WinSteps("Level_6", 0);
    const double cont = steps.back()["t"].get<double>() + 6;
    steps.push_back({{"t", cont}, {"tap", "Btn_Continue"}});
    // The first clear of level 6 opens the villa with its first show (a camera tour of about 7 s).
    const auto trace = Start(Script("Level_6", steps), kLaunchSeconds + cont + 14, {"--level", "5"});
    const auto story = Story(trace);
    ASSERT_GE(story.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(story.end() - 5, story.end()),
              (std::vector<std::string>{"end:win", "open:GameOver", "open:Preloading", "scene:HouseScene",
                                        "open:MainMenu"}))
        << "the room screen comes later: after its first show the villa opens its main menu";
}

}  // namespace
