// The built-in sound table: its rows in order, the rows that differ from the defaults, and lookups.
#include "platform/SoundTemplate.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace rv {
namespace {

// Position matters here: entry i is compared with row i of the table, both as the clip name and,
// behind "Common:", as the key. A row added in the middle of the table needs its name at the same
// index in this list.
const std::vector<std::string> kClipsInOrder = {
    "button",     "BG",        "win",         "fail",        "close",     "girlcry",   "vomit",
    "scream",     "MC_run",    "MC_surprise", "exclamation", "gun",       "MC_think",  "pen",
    "glasses",    "scan",      "scan2",       "correct",     "motor_on",  "motor_run", "jeep",
    "erase",      "friction",  "MC_yeah",     "crash",       "pan",       "cat",       "drop",
    "grounddoor", "MC_scream", "dropin",      "swim",        "water",     "door",      "electric",
    "dogbite",    "gold",      "lock",        "projection",  "MC_walk",   "button2",   "sweep",
    "clock",      "wooddoor",  "shower",      "smile",       "Fatcrash",  "soul",      "falldown",
    "helicopter", "sand",      "torch",       "fire",        "stonedoor", "knife",     "boom",
    "pad",        "roller",    "hook_roll",   "hook_knock",  "love",      "goldfly",   "get"};

TEST(SoundTemplateTable, HoldsEveryKeyInOrderWithItsClip) {
    const auto& rows = SoundTemplate::All();
    // An assert and not an expectation, because the loop indexes both lists with the same i and
    // would read past the end of the shorter one.
    ASSERT_EQ(rows.size(), kClipsInOrder.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].key, "Common:" + kClipsInOrder[i]) << "row " << i;
        EXPECT_EQ(rows[i].Name, kClipsInOrder[i]) << "row " << i;
    }
}

TEST(SoundTemplateTable, RowsDifferFromTheDefaultsOnlyWhereListed) {
    // The member defaults double as the expected defaults of a row, so a plain Expected{}
    // describes a row that is not listed below.
    struct Expected {
        float volume = 1.0f;
        bool loop = false;
        std::string mutex;
    };
    // Each entry gives volume, loop and mutex together, so a row that differs in one value still
    // states the other two. Where a mutex is set, it is the row's own key, as with "Common:erase".
    const std::map<std::string, Expected> differing = {
        {"Common:BG", {0.5f, true, ""}},
        {"Common:close", {0.5f, false, ""}},
        {"Common:cat", {0.5f, false, ""}},
        {"Common:lock", {0.5f, false, ""}},
        {"Common:button2", {0.6f, false, ""}},
        {"Common:goldfly", {0.3f, false, ""}},
        {"Common:MC_run", {1.0f, true, ""}},
        {"Common:scan", {1.0f, true, ""}},
        {"Common:motor_run", {1.0f, true, ""}},
        {"Common:water", {1.0f, true, ""}},
        {"Common:MC_walk", {1.0f, true, ""}},
        {"Common:sweep", {1.0f, true, ""}},
        {"Common:shower", {1.0f, true, ""}},
        {"Common:helicopter", {1.0f, true, ""}},
        {"Common:hook_roll", {1.0f, true, ""}},
        {"Common:erase", {1.0f, false, "Common:erase"}},
        {"Common:sand", {1.0f, false, "Common:sand"}},
        {"Common:stonedoor", {1.0f, false, "Common:stonedoor"}},
        {"Common:roller", {1.0f, false, "Common:roller"}},
        {"Common:get", {1.0f, false, "Common:get"}},
    };
    // Walks the table and not the map, so a row that differs without being listed fails too: it is
    // compared with the defaults.
    for (const SoundTemplate& row : SoundTemplate::All()) {
        const auto it = differing.find(row.key);
        const Expected want = it == differing.end() ? Expected{} : it->second;
        EXPECT_FLOAT_EQ(row.Volume, want.volume) << row.key;
        EXPECT_EQ(row.IsLoop, want.loop) << row.key;
        EXPECT_EQ(row.MutexSoundID, want.mutex) << row.key;
        // This value and the delay have no member in Expected because no row may set them. A row
        // that needs one has to extend Expected first.
        EXPECT_EQ(row.MutexAndStopSoundID, "") << row.key;
        EXPECT_FLOAT_EQ(row.Delay, 0.0f) << row.key;
    }
}

TEST(SoundTemplateTable, LooksUpKeysWholeOrJoined) {
    const SoundTemplate* erase = SoundTemplate::Tem("Common:erase");
    ASSERT_NE(erase, nullptr);
    EXPECT_EQ(erase->key, "Common:erase");
    // Compares pointers, so both ways of asking must find the very same row and not an equal copy
    // of it. The parts are joined with a colon, and a list of one part, as in the next check, is
    // used as it stands.
    EXPECT_EQ(SoundTemplate::Tem({"Common", "erase"}), erase);
    EXPECT_EQ(SoundTemplate::Tem({"Common:erase"}), erase);
    EXPECT_EQ(SoundTemplate::Tem("erase"), nullptr) << "keys carry their prefix";
    EXPECT_EQ(SoundTemplate::Tem("Common:Erase"), nullptr) << "keys match exactly";
    // The empty part must count: if it were skipped, the join would give "Common:erase", which
    // exists, and the lookup would succeed.
    EXPECT_EQ(SoundTemplate::Tem({"Common", "", "erase"}), nullptr);
    EXPECT_EQ(SoundTemplate::Tem(""), nullptr);
}

// Runs the same text through both splitters to pin how they differ. Clip names are cut at colons
// and keep their empty pieces, while key lists are cut at commas and drop them, since the keys
// contain colons themselves.
TEST(SoundTemplateTable, SplitsClipNamesAndKeyLists) {
    struct Case {
        std::string text;
        std::vector<std::string> clips;
        std::vector<std::string> keys;
    };
    // For example ",Common:erase,," has one colon, which gives the clips ",Common" and "erase,,".
    // Its three commas leave one piece that is not empty, the key "Common:erase".
    const std::vector<Case> cases = {
        {"gold", {"gold"}, {"gold"}},
        {"gold:win:fail", {"gold", "win", "fail"}, {"gold:win:fail"}},
        {"gold::win", {"gold", "", "win"}, {"gold::win"}},
        {"", {""}, {}},
        {"Common:erase,Common:sand", {"Common", "erase,Common", "sand"}, {"Common:erase", "Common:sand"}},
        {",Common:erase,,", {",Common", "erase,,"}, {"Common:erase"}},
    };
    for (const Case& c : cases) {
        SoundTemplate row;
        row.Name = c.text;
        EXPECT_EQ(row.ClipNames(), c.clips) << c.text;
        EXPECT_EQ(SoundTemplate::SplitKeys(c.text), c.keys) << c.text;
    }
}

}  // namespace
}  // namespace rv
