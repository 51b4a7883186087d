// The first chapter's levels played headless from their catalogue entries with every shipped solution
// script, in each language the game tells apart (lines type out per character, so a script must leave
// room for the longer one) and with and without the hint granted as the level starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LevelScriptFixture.h"
#include "core/SystemLanguage.h"
#include "engine/assets/AssetDatabase.h"
#include "level/LevelChapterConfig.h"
#include "level/LevelConfig.h"
#include "localization/SettingAsset.h"

namespace level_testing {
namespace {

using Strings = std::vector<std::string>;

constexpr int kWins = -1;

// One shipped solution script and what playing it must lead to.
struct ScriptCase {
    int level;                  // scene and catalogue entry "Level_<level>"
    const char* script;         // Solutions/Level_<level>.<script>.json
    int stages;                 // stages the level has
    int lostStage;              // the stage the script loses, or kWins
    Strings continues;          // "graph:node:output" continues the run takes, in this order (others between)
    const char* firstMechanic;  // object of the first mode to begin: the only one whose tip shows
    bool hintKept;  // a hint granted at the start still shows at the end: the run ends before a node
                    // marked as the last mechanic, or the last stage is a picture choice
};

std::string Scene(const ScriptCase& c) {
    return "Level_" + std::to_string(c.level);
}
std::string File(const ScriptCase& c) {
    return Scene(c) + "." + c.script + ".json";
}
bool Wins(const ScriptCase& c) {
    return c.lostStage == kWins;
}

// clang-format off
const ScriptCase kScripts[] = {
    {1, "win", 1, kWins, {"Level_1 Stage 1:pick:2", "Level_1 Stage 1:phone:0"}, "Clock", false},
    {1, "lose", 1, 0, {"Level_1 Stage 1:pick:0", "Level_1 Stage 1:clock:0"}, "Clock", false},
    {2, "win", 2, kWins,
        {"Level_2 Stage 1:plug:0", "Level_2 Stage 2:bread:0", "Level_2 Stage 2:toast:0"}, "Plug", false},
    {2, "lose", 2, 1,
        {"Level_2 Stage 1:plug:0", "Level_2 Stage 2:bread:1", "Level_2 Stage 2:dog:0"}, "Plug", false},
    {3, "win", 1, kWins, {"Level_3 Stage 1:fix:0", "Level_3 Stage 1:straight:0"}, "Photo", false},
    {3, "lose", 1, 0, {"Level_3 Stage 1:fix:1", "Level_3 Stage 1:opened:0"}, "Photo", false},
    // The straightened photo, then a tap on the door as the finger leaves it: the photo has won already.
    {3, "doortap", 1, kWins, {"Level_3 Stage 1:fix:0", "Level_3 Stage 1:straight:0"}, "Photo", false},
    // Searching with the torch cannot fail: no losing script.
    {4, "win", 1, kWins, {"Level_4 Stage 1:search:0", "Level_4 Stage 1:lights:0"}, "Torch", false},
    // The torch let go past the right edge is taken again where it stopped, inside it.
    {4, "offscreen", 1, kWins, {"Level_4 Stage 1:search:0", "Level_4 Stage 1:lights:0"}, "Torch", false},
    {5, "win", 1, kWins, {"Level_5 Stage 1:pair:0", "Level_5 Stage 1:right:0"}, "Socks", false},
    {5, "lose", 1, 0, {"Level_5 Stage 1:pair:1", "Level_5 Stage 1:wrong:0"}, "Socks", false},
    {6, "win", 2, kWins,
        {"Level_6 Stage 1:door:0", "Level_6 Stage 1:ask:2", "Level_6 Stage 2:ask:0",
         "Level_6 Stage 2:gone:0"}, "Door", true},
    {6, "lose", 2, 0, {"Level_6 Stage 1:ask:1", "Level_6 Stage 1:muddy:0"}, "Door", true},
    {7, "win", 1, kWins, {"Level_7 Stage 1:fish:0", "Level_7 Stage 1:catch_say:0"}, "Fishing", false},
    {7, "lose", 1, 0, {"Level_7 Stage 1:fish:1", "Level_7 Stage 1:boot_say:0"}, "Fishing", false},
    // Pulling the levers cannot fail: no losing script.
    {8, "win", 1, kWins, {"Level_8 Stage 1:levers:0", "Level_8 Stage 1:welcome:0"}, "Levers", false},
    {9, "win", 1, kWins, {"Level_9 Stage 1:cross:0", "Level_9 Stage 1:land:0"}, "Stones", false},
    {9, "lose", 1, 0, {"Level_9 Stage 1:cross:1", "Level_9 Stage 1:slip:0"}, "Stones", false},
    {10, "win", 1, kWins, {"Level_10 Stage 1:search:0", "Level_10 Stage 1:found:0"}, "Hat", false},
    {10, "lose", 1, 0, {"Level_10 Stage 1:search:1", "Level_10 Stage 1:snatch:0"}, "Hat", false},
    {11, "win", 1, kWins,
        {"Level_11 Stage 1:aim:0", "Level_11 Stage 1:judge:0", "Level_11 Stage 1:score:0"}, "Shooter", false},
    {11, "lose", 1, 0,
        {"Level_11 Stage 1:aim:0", "Level_11 Stage 1:judge:1", "Level_11 Stage 1:miss:0"}, "Shooter", false},
    {12, "win", 2, kWins,
        {"Level_12 Stage 1:bait:0", "Level_12 Stage 2:trap:0", "Level_12 Stage 2:caught:0"}, "Cheese", false},
    {12, "lose", 2, 1,
        {"Level_12 Stage 1:bait:0", "Level_12 Stage 2:trap:1", "Level_12 Stage 2:empty:0"}, "Cheese", false},
    {12, "lose2", 2, 0, {"Level_12 Stage 1:bait:1", "Level_12 Stage 1:lure:0"}, "Cheese", true},
    {13, "win", 1, kWins, {"Level_13 Stage 1:crack:0", "Level_13 Stage 1:open:0"}, "Safe", false},
    {13, "lose", 1, 0, {"Level_13 Stage 1:crack:1", "Level_13 Stage 1:beep:0"}, "Safe", false},
    {14, "win", 2, kWins,
        {"Level_14 Stage 1:search:0", "Level_14 Stage 2:ask:2", "Level_14 Stage 2:cat:0"}, "Lens", true},
    {14, "lose", 2, 1,
        {"Level_14 Stage 1:search:0", "Level_14 Stage 2:ask:1", "Level_14 Stage 2:brother:0"}, "Lens", true},
    // The magnifier let go past the bottom left corner is taken again where it stopped, inside it.
    {14, "offscreen", 2, kWins,
        {"Level_14 Stage 1:search:0", "Level_14 Stage 2:ask:2", "Level_14 Stage 2:cat:0"}, "Lens", true},
    {15, "win", 3, kWins,
        {"Level_15 Stage 1:crack:0", "Level_15 Stage 2:link:1", "Level_15 Stage 2:right:0",
         "Level_15 Stage 3:ask:2", "Level_15 Stage 3:glasses:0"}, "Gift", true},
    {15, "lose", 3, 2,
        {"Level_15 Stage 1:crack:0", "Level_15 Stage 2:link:1", "Level_15 Stage 3:ask:0",
         "Level_15 Stage 3:book:0"}, "Gift", true},
};
// clang-format on

// The platform reports Chinese under more than one number; the game must play the same under each.
const rv::SystemLanguage kLanguages[] = {rv::SystemLanguage::Chinese, rv::SystemLanguage::ChineseSimplified,
                                         rv::SystemLanguage::English};

struct Run {
    ScriptCase script;
    rv::SystemLanguage language;
    bool grantHint;
};

std::ostream& operator<<(std::ostream& os, const Run& r) {
    return os << File(r.script) << " in " << rv::SettingAsset::LanguageName(r.language)
              << (r.grantHint ? " with the hint granted" : "");
}

std::vector<Run> AllRuns() {
    std::vector<Run> runs;
    for (const ScriptCase& s : kScripts)
        for (rv::SystemLanguage language : kLanguages)
            for (bool grantHint : {false, true}) runs.push_back({s, language, grantHint});
    return runs;
}

std::string RunName(const ::testing::TestParamInfo<Run>& info) {
    return Scene(info.param.script) + "_" + info.param.script.script + "_" +
           rv::SettingAsset::LanguageName(info.param.language) + (info.param.grantHint ? "_Hint" : "");
}

// Whether `wanted` appears in `taken` in its order, other entries allowed between; names the first
// entry that does not.
::testing::AssertionResult TakenInOrder(const Strings& taken, const Strings& wanted) {
    auto from = taken.begin();
    for (const std::string& step : wanted) {
        from = std::find(from, taken.end(), step);
        if (from == taken.end()) return ::testing::AssertionFailure() << "not taken in order: " << step;
        ++from;
    }
    return ::testing::AssertionSuccess();
}

class LevelScriptTest : public LevelScriptFixture, public ::testing::WithParamInterface<Run> {};

TEST_P(LevelScriptTest, PlaysTheLevelToTheIntendedEnd) {
    const ScriptCase& c = GetParam().script;
    UseLanguage(GetParam().language);
    ASSERT_NO_FATAL_FAILURE(Play(Scene(c), File(c), c.stages, GetParam().grantHint));
    ASSERT_TRUE(result.settled) << "no stage lost and the last stage not won in " << kLimitSeconds << " s";
    EXPECT_TRUE(result.scriptFinished) << "the level ended before the script did";

    // One "stage_over" a stage played, in order: all won but a lost last one; isEnd on the last stage only.
    const int played = Wins(c) ? c.stages : c.lostStage + 1;
    ASSERT_EQ(result.overs.size(), static_cast<std::size_t>(played));
    Strings graphs;
    for (int i = 0; i < played; ++i) {
        const engine::Json& over = result.overs[i];
        EXPECT_EQ(over["stage"], i);
        EXPECT_EQ(over["win"], Wins(c) || i + 1 < played) << "stage " << i;
        EXPECT_EQ(over["isEnd"], i + 1 == c.stages) << "stage " << i;
        graphs.push_back(Scene(c) + " Stage " + std::to_string(i + 1));
    }
    EXPECT_EQ(result.nowIndex, played - 1) << "the level moved on from the stage it ended on";
    EXPECT_EQ(result.startedGraphs, graphs);
    EXPECT_TRUE(TakenInOrder(result.continues, c.continues));

    // Modes still running at the end (time-outs of judges) finish in the extra play without effect.
    EXPECT_EQ(result.oversAfterEnd, result.overs) << "a stage ended after the level did";
    EXPECT_EQ(result.continuesAfterEnd, result.continues) << "the dialogue went on after the level ended";

    // The HUD shows the level's tip when a mode with its flag begins: the first mechanic only.
    ASSERT_FALSE(result.begins.empty()) << "no mode began";
    EXPECT_EQ(result.begins.front().object, c.firstMechanic);
    for (std::size_t i = 0; i < result.begins.size(); ++i) {
        const ModeBegin& begin = result.begins[i];
        ASSERT_TRUE(begin.found) << begin.mode << " on " << begin.object << " is gone";
        EXPECT_EQ(begin.showTips, i == 0) << begin.mode << " on " << begin.object << ", mode " << i + 1;
    }

    EXPECT_TRUE(result.hintHiddenAtStart) << "the hint shows before it is granted";
    EXPECT_EQ(result.hintShownAtEnd, GetParam().grantHint && c.hintKept);

    // A mode runs once per node that begins it: every begin is closed by its end or stop before the next
    // begin of that mode, and every begun mode has closed when the level ends; none ends after that.
    // (A draggable prop is a mode no node begins: its own end is only its drop.)
    const double levelEnd = result.overs.back()["t"].get<double>();
    std::map<std::string, bool> running;
    for (const ModeEvent& e : result.modeEvents) {
        const std::string who = e.mode + " on " + e.object;
        bool& on = running[who];
        if (e.ev == "mode_begin") {
            EXPECT_FALSE(on) << who << " begins again at " << e.t << " s while it runs";
        } else if (on) {
            EXPECT_LE(e.t, levelEnd) << who << ": " << e.ev << " at " << e.t << " s, after the level ended";
        }
        on = e.ev == "mode_begin";
    }
    for (const auto& [who, on] : running) EXPECT_FALSE(on) << who << " still runs after the level ended";

    // A clear play area: nothing the player must touch or read lies under the HUD while a mode runs.
    for (const std::string& line : result.underHud) ADD_FAILURE() << line;

    // The result window gives the level's end its cue; a level's script never plays it too.
    for (const std::string& key : result.sounds)
        EXPECT_TRUE(key != "Common:win" && key != "Common:fail") << "the script plays " << key;
}

INSTANTIATE_TEST_SUITE_P(FirstChapter, LevelScriptTest, ::testing::ValuesIn(AllRuns()), RunName);

// The table is the chapter: every catalogue level has a winning script in it, and every shipped script
// is played (a level without a losing script has none shipped).
class ChapterScriptsTest : public LevelScriptFixture {};

TEST_F(ChapterScriptsTest, TheTableCoversEveryLevelAndEveryShippedScript) {
    auto chapter = rv::LevelChapterConfig::Load(harness->engine().assets(), "Level/Chapter_1");
    ASSERT_TRUE(chapter);
    std::set<std::string> chapterScenes;
    for (const auto& level : chapter->Levels) {
        ASSERT_TRUE(level);
        chapterScenes.insert(level->SceneName());
    }
    std::set<std::string> tableFiles;
    std::set<std::string> tableScenes;
    std::set<std::string> wonScenes;
    for (const ScriptCase& c : kScripts) {
        EXPECT_TRUE(tableFiles.insert(File(c)).second) << File(c) << " twice in the table";
        tableScenes.insert(Scene(c));
        if (Wins(c)) wonScenes.insert(Scene(c));
    }
    EXPECT_EQ(tableScenes, chapterScenes);
    EXPECT_EQ(wonScenes, chapterScenes);

    std::set<std::string> shipped;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(RV_DEFAULT_ASSETS) / "Solutions"))
        shipped.insert(entry.path().filename().string());
    EXPECT_EQ(shipped, tableFiles);
}

}  // namespace
}  // namespace level_testing
