// What a prop's authored setup lacks, logged by the prop when it starts and reported by the asset
// validator without waking anything: the fixture scene PropsSetupFaults has one fault or a few on each
// object but "Fine", a collider rope on a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "game/props/PropsFixture.h"
#include "support/GameProcess.h"

namespace props_testing {
namespace {

using PropsSetupTest = PropsFixture;

struct Fault {
    const char* object;
    const char* component;
    const char* problem;
    bool atStart;  // the prop logs it when it starts (the authoring tools only when they run)
};

const Fault kFaults[] = {
    {"NoLine", "Rope", "no LineRenderer on the object: the rope is never drawn", true},
    {"LocalLine", "Rope", "the LineRenderer draws in its object's space: the rope's world points would be moved", true},
    {"LocalLine", "Rope", "segmentLength is 1: a rope needs two points at least", true},
    {"LocalLine", "Rope", "ropeSegLen is 0: the points have no room between them", true},
    {"LocalLine", "Rope", "lineWidth is -0.5: the rope cannot be drawn", true},
    {"LooseBridge", "RopeBridge", "no StartPoint: the rope has nothing to hang from", true},
    {"LooseBridge", "RopeBridge", "no EndPoint: the rope has nothing to reach", true},
    {"LooseBridge", "RopeBridge", "constraintTims is 0: nothing holds the rope together", true},
    {"LooseBridge", "RopeBridge", "addStartStraightLength is -1: a straight piece has no negative length", true},
    {"BareBand", "RopeColliders", "no LineRenderer on the object: there is no rope to follow", true},
    {"Lost", "RotateAround", "no Target: there is no centre to go round", true},
    {"EmptyRing", "GridRotateAround", "no Center: the children have no circle to go on", false},
    {"EmptyRing", "GridRotateAround", "no children to lay out", false},
    {"Unsized", "SpriteRAutoCollider", "no SpriteRenderer on the object: there is no drawn size to take", false},
    {"Unsized", "SpriteRAutoCollider", "no BoxCollider2D on the object: there is no box to size", false},
    {"Blank", "SpriteRAutoCollider", "the SpriteRenderer has no sprite: there is no drawn size to take", false},
};

std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(PropsSetupTest, EachPropLogsItsSetupProblemsWhenItStarts) {
    ASSERT_TRUE(harness->engine().scenes().LoadSceneNow("PropsSetupFaults"));
    harness->Step(3);
    std::vector<std::string> expected;
    for (const Fault& f : kFaults)
        if (f.atStart) expected.push_back(std::string(f.component) + " '" + f.object + "': " + f.problem);
    EXPECT_EQ(Sorted(log.Messages(engine::LogType::Error)), Sorted(expected));
    log.Clear();
}

// The fixture folder with an empty catalogue: the validator reports the fault scene's problems, each
// once and named by file, object and component, and nothing of the Props scene.
TEST_F(PropsSetupTest, TheValidatorReportsTheSameProblemsWithoutWakingAnything) {
    testing_support::TempDir folder;
    testing_support::TempDir run;
    std::filesystem::copy(std::string(RV_TEST_FIXTURES) + "/props", folder.path(),
                          std::filesystem::copy_options::recursive);
    for (const char* setting : {"Level Setting", "Level Setting_Lumio"})
        folder.Write(std::string(setting) + ".asset.json",
                     R"({"type": "LevelSetting", "Chapters": ["Level/Chapter"]})");
    folder.Write("Level/Chapter.asset.json", R"({"type": "LevelChapterConfig", "Levels": []})");
    const auto r = testing_support::RunProgram(testing_support::ToolPath("AssetValidator"),
                                               {"--assets", folder.path().string()}, run.path());
    EXPECT_EQ(r.exitCode, 1);
    std::vector<std::string> lines;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    const std::string file = "Scenes/PropsSetupFaults.scene.json: ";
    std::vector<std::string> expected;
    for (const Fault& f : kFaults)
        expected.push_back(file + "object '" + f.object + "' component '" + f.component + "': " + f.problem);
    EXPECT_EQ(Sorted(lines), Sorted(expected)) << r.out;
}

}  // namespace
}  // namespace props_testing
