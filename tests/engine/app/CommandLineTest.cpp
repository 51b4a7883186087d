// The game binary's command line, run as a separate process with its output captured to files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/PreferenceStore.h"
#include "engine/util/JsonUtil.h"
#include "support/EngineHarness.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;
using testing_support::TempDir;

// What ReadFile returns is not looked at, so a test judges the file by the text it gets, either by
// comparing all of it or by asserting first that it is not empty.
std::string ReadText(const fs::path& file) {
    std::string text;
    engine::JsonUtil::ReadFile(file, text);
    return text;
}

// The qualified call is needed: inside this function the plain name finds this overload first. The
// test's own folder goes along, so each run works with a folder of its test.
RunResult RunGame(const std::vector<std::string>& args, const TempDir& dir) {
    return testing_support::RunGame(args, dir.path());
}

// Counts newline characters, not pieces of text: "a\n" gives 1, while "a" without a newline and
// the empty string both give 0. An expected count of 1 therefore also demands that the message
// ends its line.
int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The build has to define RV_TEST_FIXTURES as a string. Holding it as std::string lets the tests
// append literals to it with +.
const std::string kFixtures = RV_TEST_FIXTURES;

TEST(CommandLine, HeadlessRunOfAFixtureSceneWritesItsTrace) {
    TempDir dir;
    RunResult r = RunGame(
        {"--headless", "--scene", "CliStart", "--frames", "120", "--trace", (dir.path() / "t.jsonl").string(),
         "--assets", kFixtures, "--data-dir", (dir.path() / "data").string()},
        dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    const std::string trace = ReadText(dir.path() / "t.jsonl");
    ASSERT_FALSE(trace.empty());
    // The newline inside the expected text pins the whole first record: a further member after
    // "scene" would fail here, as would any record written ahead of it.
    EXPECT_TRUE(trace.starts_with("{\"t\":0.0,\"frame\":0,\"ev\":\"scene_loaded\",\"scene\":\"CliStart\"}\n"))
        << trace;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        engine::Json j;
        std::string error;
        ASSERT_TRUE(engine::JsonUtil::Parse(line, j, error)) << line;
        // Must be an assertion that stops the test, because the next check calls key() on the
        // first member, which only an object with members has.
        ASSERT_TRUE(j.is_object() && j.size() >= 3) << line;
        // Relies on Json keeping members in the order they were written. With sorted keys the
        // first record would begin with "ev" instead of "t".
        EXPECT_EQ(j.begin().key(), "t") << line;
    }
    // The test never makes the data folder, so the run has to create both the folder and the store
    // in it.
    EXPECT_TRUE(fs::exists(dir.path() / "data" / "prefs.db"));
}

TEST(CommandLine, ScriptedInputRunEndsCleanly) {
    TempDir dir;
    RunResult r = RunGame(
        {"--headless", "--scene", "CliStart", "--frames", "40", "--input", kFixtures + "/Input/CliTaps.json",
         "--assets", kFixtures, "--data-dir", (dir.path() / "data").string()},
        dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST(CommandLine, LogFileGetsTheRunsMessages) {
    TempDir dir;
    RunResult r = RunGame(
        {"--headless", "--scene", "CliOdd", "--frames", "2", "--log", (dir.path() / "game.log").string(),
         "--assets", kFixtures, "--data-dir", (dir.path() / "data").string()},
        dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Compares the whole log, so the unknown component may cause this one message and no other.
    // The path in it begins with the assets folder exactly as it was passed. The exit code above
    // shows that such an object does not end the run.
    EXPECT_EQ(ReadText(dir.path() / "game.log"),
              "[error] " + kFixtures +
                  "/Scenes/CliOdd.scene.json: object 'Thing': unknown component type 'NoSuchThing'\n");
}

TEST(CommandLine, DumpPrefsOfANewDataFolderIsAnEmptyObject) {
    TempDir dir;
    // The folder "new" is not created beforehand; a dump of a store that does not exist yet still
    // has to succeed and print an empty object.
    RunResult r = RunGame({"--data-dir", (dir.path() / "new").string(), "--dump-prefs"}, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "{}\n");
    EXPECT_EQ(r.err, "");
}

TEST(CommandLine, DumpPrefsListsEveryKeyWithTypeAndValueSortedByKey) {
    TempDir dir;
    {
        // The block ends the test's own hold on the store before the game process opens the same
        // file.
        std::string error;
        auto store = engine::PreferenceStore::Open(dir.path() / "data" / "prefs.db", error);
        ASSERT_NE(store, nullptr) << error;
        ASSERT_TRUE(store->SetString("zeta", "你好"));
        ASSERT_TRUE(store->SetInt("alpha", 7));
        ASSERT_TRUE(store->SetFloat("mid", 0.1f));
        ASSERT_TRUE(store->SetInt("Beta", -3));
        ASSERT_TRUE(store->SetFloat("coins", 1250.0f));
    }
    RunResult r = RunGame({"--data-dir", (dir.path() / "data").string(), "--dump-prefs"}, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The keys were stored out of order to show the sorting, which goes by character code: "Beta"
    // comes before "alpha" because capitals precede small letters. Floats keep their type in
    // print, 1250 as 1250.0, and 0.1f appears as 0.1 rather than as its longer double expansion.
    // The Chinese text comes out unescaped.
    EXPECT_EQ(r.out,
              "{\"Beta\":{\"type\":\"int\",\"value\":-3},\"alpha\":{\"type\":\"int\",\"value\":7},"
              "\"coins\":{\"type\":\"float\",\"value\":1250.0},\"mid\":{\"type\":\"float\",\"value\":0.1},"
              "\"zeta\":{\"type\":\"string\",\"value\":\"你好\"}}\n");
}

struct BadStart {
    const char* name;
    std::vector<std::string> args;  // "{dir}" stands for the test's folder
    const char* says;               // part of the one line on stderr
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadStart. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadStart& c, std::ostream* os) {
    *os << c.name;
}

class BadStarts : public ::testing::TestWithParam<BadStart> {};

TEST_P(BadStarts, ExitWithStatusTwoAndOneLineBeforeStartingAnything) {
    TempDir dir;
    dir.Write("bad-json.json", "{\"steps\": [\n  {\"t\": 0, \"tap\": [1, 2]},\n]}");
    dir.Write("bad-shape.json", R"({"steps": [{"t": 0, "press": [1, 2]}]})");
    std::vector<std::string> args;
    // Taken by value because the placeholder is replaced in place. The folder is known only once
    // the test runs, whereas the case table is built earlier.
    for (std::string a : GetParam().args) {
        if (auto at = a.find("{dir}"); at != std::string::npos) a.replace(at, 5, dir.path().string());
        args.push_back(a);
    }
    const std::vector<std::string> common{"--headless",
                                          "--scene",
                                          "CliStart",
                                          "--frames",
                                          "5",
                                          "--assets",
                                          kFixtures,
                                          "--data-dir",
                                          (dir.path() / "data").string(),
                                          "--trace",
                                          (dir.path() / "t.jsonl").string()};
    // The valid options go first, so the bad one is met after a data folder and a trace file were
    // already named. In the "--frames lots" case the option appears twice, and the valid 5 before
    // it must not rescue the run.
    args.insert(args.begin(), common.begin(), common.end());
    RunResult r = RunGame(args, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    // Neither path may exist afterwards: the whole command line has to be judged before the run
    // creates anything.
    EXPECT_FALSE(fs::exists(dir.path() / "data"));
    EXPECT_FALSE(fs::exists(dir.path() / "t.jsonl"));
}

// The last argument names each case after its `name` member, which must therefore be unique and
// made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadStarts,
    ::testing::Values(
        BadStart{"UnknownOption", {"--bogus"}, "--bogus"},
        BadStart{"UnknownOptionWithValue", {"--colour", "red"}, "--colour"},
        BadStart{"InputNotJson", {"--input", "{dir}/bad-json.json"}, "bad-json.json: line 3, column 1: "},
        BadStart{"InputWrongShape", {"--input", "{dir}/bad-shape.json"}, "step 1: unknown member \"press\""},
        BadStart{"InputMissing", {"--input", "{dir}/none.json"}, "none.json: cannot be read"},
        BadStart{"FramesNotANumber", {"--frames", "lots"}, "--frames"},
        BadStart{"FpsOutOfRange", {"--fps", "0"}, "--fps"},
        BadStart{"LevelNotANumber", {"--level", "third"}, "--level"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CommandLine, PreferenceStoreThatIsNotADatabaseIsKeptAsideAndTheGameStartsFresh) {
    TempDir dir;
    const std::string junk(4096, 'x');
    const std::string text = "not a database, only text\n" + junk;
    const fs::path file = dir.Write("data/prefs.db", text);
    const std::vector<std::string> data{"--data-dir", (dir.path() / "data").string()};

    // A dump only reads: it reports the file and leaves it as it is.
    std::vector<std::string> dump = data;
    dump.push_back("--dump-prefs");
    RunResult r = RunGame(dump, dir);
    // Any failing status is accepted here; what matters is the single line naming the file and,
    // below, its unchanged content.
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadText(file), text);

    // The game keeps the file aside under a dated name, says so in the log and plays on a new store.
    std::vector<std::string> play = data;
    // "--assets" has to stay last in this list, since its value is appended right after the loop.
    for (const char* a : {"--headless", "--scene", "CliStart", "--frames", "3", "--assets"}) play.push_back(a);
    play.push_back(kFixtures);
    r = RunGame(play, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("is damaged"), std::string::npos) << r.err;
    std::vector<fs::path> kept;
    for (const auto& item : fs::directory_iterator(dir.path() / "data")) {
        // rfind with position 0 tests for a prefix. The rest of the name varies from run to run,
        // so it is not compared.
        if (item.path().filename().string().rfind("prefs.db.damaged-", 0) == 0) kept.push_back(item.path());
    }
    // Stops the test when nothing was kept, since kept[0] is read next; two copies from one start
    // would fail as well.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadText(kept[0]), text);
    // The dump that failed before now succeeds, which shows that a usable store has taken the
    // place of the old file.
    r = RunGame(dump, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "{}\n");
}

TEST(CommandLine, HelpListsEveryOption) {
    TempDir dir;
    RunResult r = RunGame({"--help"}, dir);
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option : {"--headless", "--size", "--fps", "--seconds", "--frames", "--scene", "--level",
                               "--input", "--screenshot", "--trace", "--log", "--data-dir", "--assets",
                               "--shell", "--deploy", "--dump-prefs", "--version", "--help"}) {
        // The added space makes the match end with the option's name, so a longer option starting
        // with the same letters does not count.
        EXPECT_NE(r.out.find(std::string(option) + " "), std::string::npos) << option;
    }
    EXPECT_EQ(r.err, "");
}

TEST(CommandLine, VersionPrintsTheVersion) {
    TempDir dir;
    RunResult r = RunGame({"--version"}, dir);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, std::string("riddlevilla ") + RV_VERSION + "\n");
}

}  // namespace

// Status 1 marks a start that failed after the command line was accepted, unlike the 2 for bad
// arguments. "Missing" has no file at all; in "Broken" a bracket closes the list while the inner
// object is still open.
TEST(CommandLine, FirstSceneThatDoesNotLoadIsOneLineWithItsReason) {
    TempDir dir;
    dir.Write("assets/Scenes/Broken.scene.json", "{\"objects\": [ {\"name\": \"a\" ]}");
    const std::string assets = (dir.path() / "assets").string();
    struct Case {
        std::string scene;
        std::string reason;
    };
    for (const Case& c : {Case{"Missing", "not found"}, Case{"Broken", "Broken.scene.json: line 1"}}) {
        RunResult r = RunGame({"--headless", "--assets", assets, "--scene", c.scene, "--frames", "2", "--data-dir",
                               (dir.path() / "data").string()},
                              dir);
        EXPECT_EQ(r.exitCode, 1) << c.scene;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("cannot start: scene '" + c.scene + "'"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

TEST(CommandLine, DeployFileThatCannotBeUsedStopsTheStartWithOneLine) {
    TempDir dir;
    dir.Write("broken.json", "{\"signingKey\": \"a1b2c3d4e5f60718\",");
    dir.Write("list.json", "[\"a1b2c3d4e5f60718\"]");
    // The text breaks off inside the string after 32 characters, which is why the expected message
    // points to column 33.
    dir.Write("open.json", "{\"signingKey\": \"a1b2c3d4e5f60718");
    struct Case {
        std::string file;
        std::string says;
    };
    for (const Case& c :
         {Case{"none.json", "none.json: cannot be read"}, Case{"broken.json", "broken.json: not JSON"},
          Case{"list.json", "list.json: expected a JSON object"},
          Case{"open.json", "open.json: not JSON (line 1, column 33: syntax error while parsing value - invalid "
                            "string: missing closing quote)"}}) {
        RunResult r = RunGame(
            {"--headless", "--scene", "CliStart", "--frames", "2", "--assets", kFixtures, "--data-dir",
             (dir.path() / "data").string(), "--deploy", (dir.path() / c.file).string()},
            dir);
        EXPECT_EQ(r.exitCode, 1) << c.file;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("riddlevilla: deploy settings "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The signing key must not leak into the message. The unclosed string is the telling case,
        // since a parser's error text often quotes what it read last; the expected message ends
        // right after "missing closing quote".
        EXPECT_EQ(r.err.find("a1b2c3d4e5f60718"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(CommandLine, DeployMembersThatCannotBeUsedAreReportedAndTheRunGoesOn) {
    TempDir dir;
    const auto file = dir.Write(
        "deploy.json",
        R"({"signingKey": "a1b2c3d4e5f60718", "trackingAppId": 1000, "trackingHost": "x.example"})");
    const auto shell = dir.Write("shell.json", R"({"network": "off"})");
    RunResult r =
        RunGame({"--headless", "--scene", "CliStart", "--frames", "3", "--assets", kFixtures, "--data-dir",
                 (dir.path() / "data").string(), "--deploy", file.string(), "--shell", shell.string()},
                dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // An exact comparison: one line for the number where a string belongs, one for the unknown
    // member, and nothing about the valid key or the shell file.
    EXPECT_EQ(r.err, "riddlevilla: deploy settings " + file.string() +
                         ": member \"trackingAppId\" must be a string; left empty\n"
                         "riddlevilla: deploy settings " +
                         file.string() + ": unknown member \"trackingHost\" ignored\n");
}
