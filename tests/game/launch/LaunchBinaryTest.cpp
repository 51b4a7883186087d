// The game binary's start-up, run as a separate process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/PreferenceStore.h"
#include "engine/util/JsonUtil.h"
#include "support/EngineHarness.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunGame;
using testing_support::RunResult;
using testing_support::TempDir;

// The result of ReadFile is not looked at here, so a file that cannot be read shows up only in
// what the caller expects of the text.
std::string ReadText(const fs::path& file) {
    std::string text;
    engine::JsonUtil::ReadFile(file, text);
    return text;
}

// Reads a trace as one JSON value per line. A line that does not parse is reported with its text
// but still gets an entry, so the test goes on and the entries stay in step with the lines. An
// empty file gives an empty vector.
std::vector<engine::Json> TraceLines(const fs::path& file) {
    std::vector<engine::Json> out;
    std::istringstream lines(ReadText(file));
    for (std::string line; std::getline(lines, line);) {
        engine::Json j;
        std::string error;
        EXPECT_TRUE(engine::JsonUtil::Parse(line, j, error)) << line;
        out.push_back(std::move(j));
    }
    return out;
}

// The scene loads of a trace, in order, with their times.
std::vector<std::pair<std::string, double>> SceneLoads(const std::vector<engine::Json>& trace) {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& e : trace) {
        // The default for "ev" lets entries without that key count as no match; "scene" and "t"
        // are read only once the kind is known.
        if (e.value("ev", "") == "scene_loaded") out.emplace_back(e["scene"], e["t"].get<double>());
    }
    return out;
}

// Runs the real executable against a temporary folder. gtest makes a new fixture object for each
// test, but all runs within one test share the data folder, so a second Run is the next start by
// the same player and sees what the first one stored.
class LaunchBinaryTest : public ::testing::Test {
protected:
    // The shipped assets, with fixture scenes for the shipped catalogue's first two levels beside the
    // shipped scenes.
    void SetUp() override {
        const fs::path shipped = RV_DEFAULT_ASSETS;
        // Scenes has to be a real folder, not a link, because fixture files are written into it
        // below. Creating it first also makes the asset folder that the links go into.
        fs::create_directories(assets() / "Scenes");
        for (const auto& entry : fs::directory_iterator(shipped)) {
            // This name is already taken by the folder made above, and create_symlink fails on an
            // existing path. Its contents are linked one by one in the next loop.
            if (entry.path().filename() == "Scenes") continue;
            fs::create_symlink(entry.path(), assets() / entry.path().filename());
        }
        // The fixture scenes replace shipped ones of the same name (a link would be written through).
        const std::vector<std::string> fixtures{"Level_1.scene.json", "Level_2.scene.json"};
        for (const auto& entry : fs::directory_iterator(shipped / "Scenes")) {
            const std::string file = entry.path().filename().string();
            if (std::find(fixtures.begin(), fixtures.end(), file) != fixtures.end()) continue;
            fs::create_symlink(entry.path(), assets() / "Scenes" / file);
        }
        // Each fixture level holds a single orthographic camera and nothing else. The names match
        // the first two catalogue levels, so position 0 loads the first file and position 1 the
        // second.
        for (const char* level : {"Level_1", "Level_2"}) {
            dir.Write(std::string("assets/Scenes/") + level + ".scene.json",
                      R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "components": [)"
                      R"({"type": "Camera", "orthographic": true, "orthographicSize": 6.4}]}]})");
        }
    }
    fs::path assets() const { return dir.path() / "assets"; }
    std::string data() const { return (dir.path() / "data").string(); }

    // Starts the game on the shared data folder and writes the trace under the test's folder. Each
    // start in a test passes its own trace name, so the trace of an earlier run can still be read.
    // Six seconds cover the 3.2 s before the launch window hands over and leave time for the scene
    // that follows.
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
    // Asks a further process to print the store as JSON on standard output, so the values come
    // from disk and not from memory of the run before. Each key maps to an object with "type" and
    // "value". Call it after Run has returned. A failed dump is reported without stopping the
    // test.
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

// Two starts on one data folder: the first finds no stored play and goes to the level, the second
// finds the mark the first one left and goes to the villa instead.
TEST_F(LaunchBinaryTest, FirstRunPlaysTheFirstLevelAndTheNextGoesToTheVilla) {
    RunResult first = Run({}, "t1.jsonl");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.err, "") << "start-up switches console output off";
    const auto trace = TraceLines(dir.path() / "t1.jsonl");
    const auto loads = SceneLoads(trace);
    // Exactly two loads: a stop at any scene between the first scene and the level would fail
    // here. The check is fatal because the entries are indexed next.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0], (std::pair<std::string, double>{"ApplicationScene", 0.0}));
    EXPECT_EQ(loads[1].first, "Level_1");
    // Only a lower bound, since the load may come later than the full bar. The small tolerance
    // allows for a time in doubles that lands just under 3.2.
    EXPECT_GE(loads[1].second, 3.2 - 1e-9);
    // The flag is needed because the time check sits inside the loop: a trace without the window
    // would otherwise pass unnoticed.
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

    RunResult second = Run({}, "t2.jsonl");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const auto again = SceneLoads(TraceLines(dir.path() / "t2.jsonl"));
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].first, "HouseScene") << "game mode B after the first play";
    EXPECT_GE(again[1].second, 3.2 - 1e-9);
}

// Four starts on one store: two to fill it, one that meets the damage and reports it, and one that
// must find a store in order again.
TEST_F(LaunchBinaryTest, ADamagedStoreIsToldOnceAndWhatCouldBeReadStays) {
    ASSERT_EQ(Run({}, "t1.jsonl").exitCode, 0);
    ASSERT_EQ(Run({}, "t2.jsonl").exitCode, 0);  // a second start: every page of the store in use
    const fs::path db = dir.path() / "data" / "prefs.db";
    {
        // Garbage over the second page of the file.
        std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
        // Opening with in and out keeps the existing content, where out alone would truncate the
        // file. The enclosing block closes the stream, so the bytes are written before the next
        // start.
        ASSERT_TRUE(f);
        // With pages of 4096 bytes this is offset 4160, 64 bytes into the second page. The 512
        // bytes end at 4672, well before the third page at 8192, so the first page stays intact.
        f.seekp(4096 + 64);
        const std::string junk(512, '\xAB');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    // Counts the message boxes opened in one run; each comparison adds 0 or 1.
    const auto boxes = [&](const std::string& traceName) {
        int n = 0;
        for (const auto& e : TraceLines(dir.path() / traceName))
            n += e.value("ev", "") == "window_open" && e["window"] == "MessageBox";
        return n;
    };
    RunResult damaged = Run({}, "t3.jsonl");
    ASSERT_EQ(damaged.exitCode, 0) << damaged.err << " the game starts";
    EXPECT_EQ(boxes("t3.jsonl"), 1) << "the player is told";
    // The damaged file's full name is not fixed, so the folder is searched for the prefix.
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(dir.path() / "data"))
        keptAside = keptAside || entry.path().filename().string().starts_with("prefs.db.damaged-");
    EXPECT_TRUE(keptAside);
    EXPECT_EQ(Prefs()["_FirstPlay_"], (engine::Json{{"type", "int"}, {"value", 1}})) << "what could be read";

    // The notice must not come back: the third start has to leave a store that the fourth opens
    // without complaint.
    ASSERT_EQ(Run({}, "t4.jsonl").exitCode, 0);
    EXPECT_EQ(boxes("t4.jsonl"), 0) << "once";
}

// Positions count from 0, so 1 is the second level, Level_2. The run also leaves the first-play
// mark, as a normal first start does.
TEST_F(LaunchBinaryTest, StartLevelIsACataloguePosition) {
    RunResult r = Run({"--level", "1"}, "t.jsonl");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto loads = SceneLoads(TraceLines(dir.path() / "t.jsonl"));
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].first, "Level_2");
    EXPECT_GE(loads[1].second, 3.2 - 1e-9);
    EXPECT_EQ(Prefs()["_FirstPlay_"]["value"], 1);

    // The shipped chapter has 15 levels.
    for (const char* bad : {"15", "-1", "40"}) {
        // The values sit on both sides of the valid range 0 to 14: 15 is the first one past the
        // end, -1 the last one before the start, and 40 lies far outside.
        RunResult out = Run({"--level", bad}, std::string("bad") + bad + ".jsonl");
        EXPECT_EQ(out.exitCode, 2) << bad;
        // One newline means one line of output: the message below and nothing else.
        EXPECT_EQ(std::count(out.err.begin(), out.err.end(), '\n'), 1) << out.err;
        EXPECT_NE(
            out.err.find(std::string("--level ") + bad + ": the catalogue has 15 levels (positions 0 to 14)"),
            std::string::npos)
            << out.err;
    }
}

// A number beyond the double range (1e400) planted in each kind of JSON the game reads: a clear error
// naming the file or the stored record, never an abort; a stored record is kept aside and starts afresh.
struct PlantedNumber {
    // Also the last part of the test's name, so it must be unique among the rows and hold only
    // letters, digits or underscores.
    const char* name;
    // Exactly one of file and record is set in a row, the other is null; the test picks its way of
    // planting the text by this.
    const char* file;    // written under the test's folder ("{assets}" for the asset folder); or
    const char* record;  // the stored key that gets the text
    const char* text;    // holds "1e400" once
    std::vector<std::string> args;  // "{file}" stands for the written file
    // 0 where the game carries on with defaults or a fresh record, otherwise 1 or 2 depending on
    // what was being read.
    int exitCode;
    const char* says;   // "{file}" and "{col}" (the column of the number) are filled in
    // Null in the rows with a file, where it is not read.
    const char* fresh;  // the record's text after the run
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the struct.
// Failures then show the row's name instead of its raw bytes.
void PrintTo(const PlantedNumber& c, std::ostream* os) {
    *os << c.name;
}

class PlantedNumbers : public LaunchBinaryTest, public ::testing::WithParamInterface<PlantedNumber> {
protected:
    // Replaces every occurrence of the key. The search goes on behind the inserted value, so a
    // value that contains the key itself cannot loop forever. The key must not be empty, as find
    // would then match at every position.
    static std::string Fill(std::string text, const std::string& key, const std::string& value) {
        for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
        return text;
    }
};

TEST_P(PlantedNumbers, AreAClearErrorNamingTheirFileOrRecord) {
    const PlantedNumber& c = GetParam();
    std::string file;
    if (c.file) {
        const std::string relative = Fill(c.file, "{assets}", "assets");
        // Removing a link leaves its target alone, and removing a path that does not exist is no
        // error, so this serves both the linked asset and the new files.
        fs::remove(dir.path() / relative);  // a link to a shipped file is replaced, never written through
        file = dir.Write(relative, c.text).string();
    } else {
        std::string error;
        // Plants the record before the game has ever run on this folder. The store goes out of
        // scope at the end of the block, before the game process opens the same file.
        auto store = engine::PreferenceStore::Open(fs::path(data()) / "prefs.db", error);
        ASSERT_NE(store, nullptr) << error;
        ASSERT_TRUE(store->SetString(c.record, c.text));
    }
    // Start-up switches console output off, so a run that gets past it can report only in the log.
    // Both outputs are joined below, and the message may be in either.
    std::vector<std::string> args{"--log", (dir.path() / "game.log").string()};
    for (const std::string& a : c.args) args.push_back(Fill(a, "{file}", file));
    RunResult r = Run(args, "t.jsonl");
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    const std::string says =
        Fill(Fill(c.says, "{file}", file), "{col}", std::to_string(std::string(c.text).find("1e400") + 1));
    const std::string output = r.err + ReadText(dir.path() / "game.log");
    EXPECT_NE(output.find(says), std::string::npos) << says << "\n" << output;
    // The record must hold the fresh text, while the planted text stays unchanged under the same
    // key with "_Backup" added.
    if (c.record) {
        engine::Json prefs = Prefs();
        EXPECT_EQ(prefs[c.record]["value"], c.fresh);
        EXPECT_EQ(prefs[std::string(c.record) + "_Backup"]["value"], c.text);
    }
}

// Five rows plant a file and three plant a stored record. Of the files only the shell settings let
// the game go on, with exit code 0; the record rows all do. The lambda at the end names each test
// after its row.
INSTANTIATE_TEST_SUITE_P(
    EveryEntry, PlantedNumbers,
    ::testing::Values(
        PlantedNumber{"Scene", "{assets}/Scenes/Planted.scene.json", nullptr,
                      R"({"objects": [{"name": "A", "position": [1e400, 0]}]})", {"--scene", "Planted"}, 1,
                      "did not load: scene not loaded: {file}: line 1, column {col}: number overflow parsing"
                      " '1e400'",
                      nullptr},
        PlantedNumber{"Asset", "{assets}/Level Setting_Lumio.asset.json", nullptr,
                      R"({"type": "LevelSetting", "Chapters": [], "x": 1e400})", {"--level", "0"}, 2,
                      "{file}: line 1, column {col}: number overflow parsing '1e400'", nullptr},
        PlantedNumber{"Input", "input.json", nullptr, R"({"steps": [{"t": 1e400, "tap": [1, 2]}]})",
                      {"--input", "{file}"}, 2,
                      "bad input script {file}: line 1, column {col}: number overflow parsing '1e400'", nullptr},
        PlantedNumber{"Shell", "shell.json", nullptr, R"({"network": "off", "adDelay": 1e400})",
                      {"--shell", "{file}"}, 0,
                      "shell settings {file}: not JSON (line 1, column {col}: number overflow parsing '1e400');"
                      " using the defaults",
                      nullptr},
        PlantedNumber{"Deploy", "deploy.json", nullptr, R"({"signingKey": "a1b2c3d4e5f60718", "n": 1e400})",
                      {"--deploy", "{file}"}, 1,
                      "deploy settings {file}: not JSON (line 1, column {col}: number overflow parsing '1e400')",
                      nullptr},
        PlantedNumber{"LevelData", nullptr, "LevelData",
                      R"({"List_Data":[{"Key":0,"TotalTimes":1e400}],"List_BonusLevel":[]})", {}, 0,
                      "stored LevelData does not parse (line 1, column {col}: number overflow parsing '1e400');"
                      " kept under LevelData_Backup, level statistics start afresh",
                      R"({"List_Data":[],"List_BonusLevel":[]})"},
        PlantedNumber{"PlayerRoomData", nullptr, "PlayerRoomData",
                      R"({"OwnItem":[],"List_Visitor":[{"Key":"Painter","RoomKey":1e400}]})", {}, 0,
                      "stored PlayerRoomData does not parse (line 1, column {col}: number overflow parsing"
                      " '1e400'); kept under PlayerRoomData_Backup, villa progress starts afresh",
                      R"({"OwnItem":[],"List_Visitor":[]})"},
        PlantedNumber{"PlayerSkinData", nullptr, "PlayerSkinData",
                      R"({"ShowIndex":1e400,"ProgressValue":0,"Own":[],"UseSkin":"cloth02"})", {}, 0,
                      "stored PlayerSkinData does not parse (line 1, column {col}: number overflow parsing"
                      " '1e400'); kept under PlayerSkinData_Backup, the skin collection starts afresh",
                      R"({"ShowIndex":0,"ProgressValue":0,"Own":[],"UseSkin":"cloth01"})"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
