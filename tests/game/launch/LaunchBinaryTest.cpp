// The game binary's start-up, run as a separate process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/util/JsonUtil.h"
#include "support/EngineHarness.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunGame;
using testing_support::RunResult;
using testing_support::TempDir;

// The result of ReadFile is not looked at: a trace that gives no text gives no lines, and the
// callers then fail on their count of scene loads.
std::string ReadText(const fs::path& file) {
    std::string text;
    engine::JsonUtil::ReadFile(file, text);
    return text;
}

// Reads a trace as one JSON document per line, in file order. A line that does not parse is
// reported with its text and still takes its place in the result.
std::vector<engine::Json> TraceLines(const fs::path& file) {
    std::vector<engine::Json> out;
    std::istringstream lines(ReadText(file));
    for (std::string line; std::getline(lines, line);) {
        engine::Json j;
        std::string error;
        // EXPECT, since the ASSERT macros return without a value and so do not compile in a
        // function that returns one.
        EXPECT_TRUE(engine::JsonUtil::Parse(line, j, error)) << line;
        out.push_back(std::move(j));
    }
    return out;
}

// The scene loads of a trace, in order, with their times.
std::vector<std::pair<std::string, double>> SceneLoads(const std::vector<engine::Json>& trace) {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& e : trace) {
        // The kind is read with a default, so an event without "ev" is passed over. "scene" and
        // "t" are read only once the kind matches, as other events need not carry them.
        if (e.value("ev", "") == "scene_loaded") out.emplace_back(e["scene"], e["t"].get<double>());
    }
    return out;
}

// Every test has its own temporary folder with linked assets, a data folder and the traces. The
// data folder stays the same for all runs within one test, which is how a second run sees what the
// first one stored.
class LaunchBinaryTest : public ::testing::Test {
protected:
    // The shipped assets, with fixture scenes for the shipped catalogue's first two levels beside the
    // shipped scenes.
    void SetUp() override {
        const fs::path shipped = RV_DEFAULT_ASSETS;
        // A real folder, not a link, because it holds links to shipped scenes and written files
        // side by side.
        fs::create_directories(assets() / "Scenes");
        for (const auto& entry : fs::directory_iterator(shipped)) {
            // This folder was made above, and a link of the same name would throw.
            if (entry.path().filename() == "Scenes") continue;
            // A relative target would be looked up from the link's own folder, so the shipped path
            // has to be absolute.
            fs::create_symlink(entry.path(), assets() / entry.path().filename());
        }
        // The fixture scenes replace shipped ones of the same name (a link would be written through).
        const std::vector<std::string> fixtures{"Level_1.scene.json", "Level_2.scene.json"};
        for (const auto& entry : fs::directory_iterator(shipped / "Scenes")) {
            const std::string file = entry.path().filename().string();
            if (std::find(fixtures.begin(), fixtures.end(), file) != fixtures.end()) continue;
            fs::create_symlink(entry.path(), assets() / "Scenes" / file);
        }
        // A single camera is all these scenes hold: the tests look at which scene is loaded and
        // when, not at play.
        for (const char* level : {"Level_1", "Level_2"}) {
            dir.Write(std::string("assets/Scenes/") + level + ".scene.json",
                      R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "components": [)"
                      R"({"type": "Camera", "orthographic": true, "orthographicSize": 6.4}]}]})");
        }
    }
    fs::path assets() const { return dir.path() / "assets"; }
    std::string data() const { return (dir.path() / "data").string(); }

    // Six seconds leave 2.8 s after the earliest hand-over at 3.2 s. Callers name the trace file,
    // so that two runs in one test do not share one.
    RunResult Run(const std::vector<std::string>& extra, const std::string& traceName) {
        std::vector<std::string> args{"--headless",
                                      "--data-dir",
                                      data(),
                                      "--seconds",
                                      "6",
                                      "--trace",
                                      (dir.path() / traceName).string(),
                                      "--assets",
                                      assets().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunGame(args, dir.path());
    }
    // Starts the binary once more on the same data folder, so the values are those a finished run
    // left on disk. Standard output is parsed as a whole and must hold nothing but the JSON.
    engine::Json Prefs() {
        RunResult r = RunGame({"--data-dir", data(), "--dump-prefs"}, dir.path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        engine::Json j;
        std::string error;
        EXPECT_TRUE(engine::JsonUtil::Parse(r.out, j, error)) << r.out;
        return j;
    }

    TempDir dir;
};

TEST_F(LaunchBinaryTest, FirstRunPlaysTheFirstLevelAndTheNextGoesToTheVilla) {
    // The data folder is still empty, so no first play is on record.
    RunResult first = Run({}, "t1.jsonl");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.err, "") << "start-up switches console output off";
    const auto trace = TraceLines(dir.path() / "t1.jsonl");
    const auto loads = SceneLoads(trace);
    // Exactly two loads, the first scene and the hand-over, so index 1 below is the destination.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0], (std::pair<std::string, double>{"ApplicationScene", 0.0}));
    EXPECT_EQ(loads[1].first, "Level_1");
    // A lower bound with a little slack, because 3.2 has no exact binary form.
    EXPECT_GE(loads[1].second, 3.2 - 1e-9);
    bool launchOpened = false;
    for (const auto& e : trace) {
        if (e.value("ev", "") == "window_open" && e["window"] == "LaunchLoading") {
            launchOpened = true;
            EXPECT_EQ(e["t"], 0.0);
        }
    }
    EXPECT_TRUE(launchOpened);

    const engine::Json prefs = Prefs();
    EXPECT_EQ(prefs["_FirstPlay_"], (engine::Json{{"type", "int"}, {"value", 1}}));
    EXPECT_EQ(prefs["LoginDays"], (engine::Json{{"type", "int"}, {"value", 1}}));
    EXPECT_EQ(prefs["ABInitVersion"], (engine::Json{{"type", "string"}, {"value", "1.0.6"}}));

    // Same data folder, now with "_FirstPlay_" at 1, and that alone changes the destination.
    RunResult second = Run({}, "t2.jsonl");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const auto again = SceneLoads(TraceLines(dir.path() / "t2.jsonl"));
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].first, "HouseScene") << "game mode B after the first play";
    EXPECT_GE(again[1].second, 3.2 - 1e-9);
}

TEST_F(LaunchBinaryTest, StartLevelIsACataloguePosition) {
    // Positions count from 0, so 1 means the catalogue's second level.
    RunResult r = Run({"--level", "1"}, "t.jsonl");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto loads = SceneLoads(TraceLines(dir.path() / "t.jsonl"));
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].first, "Level_2");
    EXPECT_GE(loads[1].second, 3.2 - 1e-9);
    // A start level counts as the first play too.
    EXPECT_EQ(Prefs()["_FirstPlay_"]["value"], 1);

    // The shipped chapter has 15 levels.
    for (const char* bad : {"15", "-1", "40"}) {
        RunResult out = Run({"--level", bad}, std::string("bad") + bad + ".jsonl");
        EXPECT_EQ(out.exitCode, 2) << bad;
        // One line break means one line of message, with no further output around it.
        EXPECT_EQ(std::count(out.err.begin(), out.err.end(), '\n'), 1) << out.err;
        EXPECT_NE(
            out.err.find(std::string("--level ") + bad + ": the catalogue has 15 levels (positions 0 to 14)"),
            std::string::npos)
            << out.err;
    }
}

}  // namespace
