// Every catalogue level played through the whole game binary (start-up, launch, HUD, result) by its
// solution scripts: the win script must win it, the lose script (where there is one) must lose it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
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

// Offline, the queue of unsent events asks once a second; the game's own sends each ask once.
constexpr int kMostReachabilityAsksASecond = 6;

class LevelBotTest : public ::testing::TestWithParam<CatalogueLevel> {
protected:
    // Plays the script through a fresh install started at the level; the level_end events of the run.
    // Checks what every run must keep: the end's cue once, the music traced once, reachability asked
    // when needed rather than every frame.
    std::vector<engine::Json> Play(const fs::path& script) {
        const CatalogueLevel& level = GetParam();
        engine::Json doc = ReadJson(script);
        EXPECT_EQ(doc.value("scene", ""), level.scene) << script;
        EXPECT_EQ(doc.value("level", -1), level.index) << script;
        doc.erase("level");
        double last = 0;
        for (const auto& step : doc.value("steps", engine::Json::array()))
            last = std::max(last, step.value("t", 0.0) + step.value("seconds", 0.0));

        TempDir dir;
        const fs::path input = dir.Write("input.json", engine::JsonUtil::Dump(doc));
        const fs::path shell = dir.Write("shell.json", R"({"network": "off"})");
        const fs::path trace = dir.path() / "trace.jsonl";
        const auto r = RunGame({"--headless", "--data-dir", (dir.path() / "data").string(), "--level",
                                std::to_string(level.index), "--input", input.string(), "--shell", shell.string(),
                                "--seconds", std::to_string(kLaunchSeconds + last + kResultSeconds), "--trace",
                                trace.string()},
                               dir.path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<engine::Json> ends;
        int winCues = 0;
        int failCues = 0;
        int music = 0;
        int results = 0;  // result windows opened (a level skin's offer comes first and may still show)
        std::map<int, int> asksPerSecond;
        for (auto& e : TraceLines(trace)) {
            const std::string ev = e.value("ev", "");
            if (ev == "sound" && e.value("key", "") == "Common:win") ++winCues;
            if (ev == "sound" && e.value("key", "") == "Common:fail") ++failCues;
            if (ev == "music") ++music;
            if (ev == "window_open" && e.value("window", "") == "GameOver") ++results;
            if (ev == "native" && e.value("call", "") == "IsNetworkAvailable")
                ++asksPerSecond[static_cast<int>(e.value("t", 0.0))];
            if (ev == "level_end") ends.push_back(std::move(e));
        }
        if (ends.size() == 1) {
            const bool win = ends[0].value("win", false);
            EXPECT_LE(results, 1);
            EXPECT_EQ(winCues, win ? results : 0) << "\"Common:win\" once for a win, with its result";
            EXPECT_EQ(failCues, win ? 0 : results) << "\"Common:fail\" once for a loss, with its result";
            if (!win) {
                EXPECT_EQ(results, 1) << "a loss shows its result at once";
            }
        }
        EXPECT_EQ(music, 1) << "the background track is traced when it starts, not at each scene load";
        for (const auto& [second, asks] : asksPerSecond)
            EXPECT_LE(asks, kMostReachabilityAsksASecond) << "network reachability asked " << asks
                                                          << " times in second " << second;
        return ends;
    }

    // For a scene Level_12 and the kind "win" this is Solutions/Level_12.win.json under the
    // shipped assets.
    fs::path Solution(const char* kind) const {
        return fs::path(RV_DEFAULT_ASSETS) / "Solutions" / (GetParam().scene + "." + kind + ".json");
    }
};

TEST_P(LevelBotTest, TheWinScriptWinsTheLevel) {
    ASSERT_TRUE(fs::exists(Solution("win"))) << "every level has a winning script";
    const auto ends = Play(Solution("win"));
    // Has to stop the test when it fails, since ends[0] is read next.
    ASSERT_EQ(ends.size(), 1u) << "the level ends once";
    EXPECT_EQ(ends[0]["level"], GetParam().index);
    EXPECT_EQ(ends[0]["win"], true);
    // Holds because the run started on an empty data folder.
    EXPECT_EQ(ends[0]["firstClear"], true);
}

TEST_P(LevelBotTest, TheLoseScriptLosesTheLevel) {
    // A losing script is optional; skipping shows its absence in the report, where a plain return
    // would count as a pass.
    if (!fs::exists(Solution("lose"))) GTEST_SKIP() << "the level has no losing branch";
    const auto ends = Play(Solution("lose"));
    ASSERT_EQ(ends.size(), 1u) << "the level ends once";
    EXPECT_EQ(ends[0]["level"], GetParam().index);
    EXPECT_EQ(ends[0]["win"], false);
}

// The catalogue is read while tests are being registered, before any of them runs. Scene names
// become test names, which must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, LevelBotTest, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& param) { return param.param.scene; });

}  // namespace
