// What an erase mode's authored setup lacks, logged by each mode when created and reported by the
// asset validator without waking anything: the fixture scene EraseSetupFaults has one fault or a few
// on each object but "Masked", a clean erase drag on a sprite mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/modes_erase/EraseModeFixture.h"
#include "support/GameProcess.h"

namespace modes_erase_testing {
namespace {

using EraseSetupTest = EraseModeFixture;

struct Fault {
    const char* object;
    const char* component;
    const char* problem;
};

// The faults of the scene, less the stray ball's, which is told in its own words below.
const Fault kFaults[] = {
    {"Bare", "GModeEraseDrag", "no SpriteRenderer or SpriteMask on the object: there is no picture to erase"},
    {"Bare", "GModeEraseDrag",
     "no 2D collider on the object or below it: the finger never finds the picture"},
    {"Blank", "GModeEraseDrag", "the SpriteRenderer has no sprite: there is no picture to erase"},
    {"Blank", "GModeEraseDrag", "m_BrushSize is 0: the brush changes nothing"},
    {"Blank", "GModeEraseDrag", "m_FinishRate is 120, above 100: the erasing can never end"},
    {"Glass", "GModeEraseDrag",
     "sprite 'Texture/ModesErase/Clear' has no pixel that is not transparent: the erasing can never end"},
    {"Part", "GModeEraseDrag",
     "sprite 'Texture/ModesErase/Sheet#left' is only a part of its texture: the brush works on the whole "
     "texture"},
    {"EmptyJar", "GModeEraseRoll", "no GModeEraseBall below the object: nothing brings the picture out"},
};

std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(EraseSetupTest, EachModeLogsItsSetupProblemsWhenCreated) {
    sceneName = "EraseSetupFaults";
    ASSERT_TRUE(harness->engine().scenes().LoadSceneNow(sceneName));
    harness->Step();
    std::vector<std::string> expected;
    for (const Fault& f : kFaults)
        expected.push_back(std::string(f.component) + " '" + f.object + "': " + f.problem);
    expected.emplace_back("GModeEraseBall 'Stray': no GModeEraseRoll among the parents; switched off");
    EXPECT_EQ(Sorted(log.Messages(engine::LogType::Error)), Sorted(expected));
    EXPECT_TRUE(log.Messages(engine::LogType::Warning).empty());
    EXPECT_FALSE(Find("Stray")->activeSelf());
    log.Clear();
}

// The fixture folder with a catalogue of its two levels: the validator reports the fault scene's
// problems, each once and named by file, object and component, and nothing of the two levels.
TEST_F(EraseSetupTest, TheValidatorReportsTheSameProblemsWithoutWakingAnything) {
    testing_support::TempDir folder;
    testing_support::TempDir run;
    std::filesystem::copy(std::string(RV_TEST_FIXTURES) + "/modes_erase", folder.path(),
                          std::filesystem::copy_options::recursive);
    for (const char* setting : {"Level Setting", "Level Setting_Lumio"})
        folder.Write(std::string(setting) + ".asset.json",
                     R"({"type": "LevelSetting", "Chapters": ["Level/Chapter"]})");
    folder.Write("Level/Chapter.asset.json",
                 R"({"type": "LevelChapterConfig", "Levels": ["Level/EraseDrag", "Level/EraseRoll"]})");
    const auto r = testing_support::RunProgram(testing_support::ToolPath("AssetValidator"),
                                               {"--assets", folder.path().string()}, run.path());
    EXPECT_EQ(r.exitCode, 1);

    std::vector<std::string> lines;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    const std::string file = "Scenes/EraseSetupFaults.scene.json: ";
    std::vector<std::string> expected;
    for (const Fault& f : kFaults)
        expected.push_back(file + "object '" + f.object + "' component '" + f.component + "': " + f.problem);
    expected.push_back(
        file +
        "object 'Stray' component 'GModeEraseBall': no GModeEraseRoll among the parents: the ball "
        "brings nothing out");
    EXPECT_EQ(Sorted(lines), Sorted(expected)) << r.out;
}

}  // namespace
}  // namespace modes_erase_testing
