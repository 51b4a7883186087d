// SpinAnimationSequence in a running dialogue: clips in order for their durations, each mirrored as it
// says, missing clips skipped, a clean start on every run, and a missing figure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonTaskFixture.h"
#include "dialogue/ActionNode.h"
#include "level/SpinAnimationSequence.h"

namespace skeletontasks_test {
namespace {

using Strings = std::vector<std::string>;

std::string Spin(const std::string& clips, const std::string& target = "Figure") {
    return R"({"type": "SpinAnimationSequence", "agent": "Figure", "parameters": {"TargetSkeleton": ")" +
           target + R"(", "animationAsset": )" + clips + "}}";
}

// The first clip is set in the task's first update (frame +1, elapsed 1/64 s); a clip ends in the frame
// its duration has passed since it was set, the next one is set in the frame after, and the task ends in
// the frame after the last clip ended.
TEST_F(SkeletonTaskFixture, ClipsPlayInOrderForTheirDurationsEachMirroredAsItSays) {
    struct Case {
        const char* what;
        std::string clips;
        Strings changes;
        int endFrame;
        Strings errors;
    };
    const std::vector<Case> cases = {
        {"0.5 s then 1 s",
         R"([{"Asset": "Anim/Nod", "flipX": true}, {"Asset": "Anim/Wave", "flipY": true}])",
         {"+1 nod looping -1 1", "+34 wave looping 1 -1"},
         99,  // 1 + 32 frames of nod, 1 + 64 of wave, 1 to end: 1.55 s
         {}},
        {"a clip without an asset is skipped",
         R"([{"Asset": "Anim/Nod", "flipX": true, "flipY": true}, {"Asset": null, "flipX": true},
             {"Asset": "Anim/Wave"}])",
         {"+1 nod looping -1 -1", "+35 wave looping 1 1"},
         100,
         {}},
        {"a clip whose animation is missing is skipped",
         R"([{"Asset": "Anim/Missing", "flipY": true}, {"Asset": "Anim/Nod"}])",
         {"+2 nod looping 1 1"},
         35,
         {"animation reference 'Anim/Missing': the skeleton 'Skeleton/Figure' has no animation 'dance'"}},
        {"no clips", "[]", {}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        figure->state()->ClearTracks();
        log.Clear();
        RunTask(Spin(c.clips));
        EXPECT_EQ(StepUntilFinished(), c.changes);
        EXPECT_EQ(finished, std::optional<bool>(true));
        EXPECT_EQ(frame() - start, c.endFrame);
        EXPECT_EQ(Errors(), c.errors);
    }
}

TEST_F(SkeletonTaskFixture, TheLastClipGoesOnLoopingAfterTheSequenceEnds) {
    RunTask(Spin(R"([{"Asset": "Anim/Nod"}])"));
    StepUntilFinished();
    ASSERT_EQ(finished, std::optional<bool>(true));
    harness->Step(40);
    auto entry = figure->state()->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animation().name(), "nod");
    EXPECT_TRUE(entry->loop());
    EXPECT_GT(entry->trackTime(), entry->duration());
}

TEST_F(SkeletonTaskFixture, ARunStoppedMidClipStartsAgainFromTheFirstClip) {
    RunTask(Spin(R"([{"Asset": "Anim/Wave", "flipX": true}, {"Asset": "Anim/Nod"}])"));
    harness->Step(40);  // inside wave
    auto* spin = dynamic_cast<dialogue::ActionNode*>(tree->FindNode("act"));
    ASSERT_NE(spin, nullptr);
    auto& sequence = dynamic_cast<rv::SpinAnimationSequence&>(spin->tasks()[0]);
    EXPECT_EQ(sequence.index, 0);
    EXPECT_TRUE(sequence.isPlaying);
    EXPECT_EQ(sequence.clipStartTime, 1.0f / kFps);
    tree->StopDialogue(false);

    figure->state()->ClearTracks();
    Restart();
    EXPECT_EQ(&dynamic_cast<dialogue::ActionNode*>(tree->FindNode("act"))->tasks()[0], &sequence)
        << "the same task";
    EXPECT_EQ(sequence.index, 0);
    EXPECT_FALSE(sequence.isPlaying);
    EXPECT_EQ(StepUntilFinished(), (Strings{"+1 wave looping -1 1", "+66 nod looping 1 1"}));
    EXPECT_EQ(frame() - start, 99);
    EXPECT_EQ(finished, std::optional<bool>(true));
}

TEST_F(SkeletonTaskFixture, WithoutAFigureTheSequenceFailsAtOnceWithAnError) {
    struct Case {
        const char* target;
        Strings errors;
    };
    const std::vector<Case> cases = {
        {"Plain",
         {"dialogue 'G': node 'act' task 0: scene object 'Plain' has no SkeletonAnimation component",
          "dialogue 'G': node 'act' task 0: no TargetSkeleton"}},
        {"Blank", {"dialogue 'G': node 'act' task 0: TargetSkeleton 'Blank' has no skeleton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        log.Clear();
        RunTask(Spin(R"([{"Asset": "Anim/Nod"}])", c.target));
        EXPECT_EQ(finished, std::optional<bool>(false));
        EXPECT_EQ(frame(), start) << "in the frame it started";
        EXPECT_EQ(Errors(), c.errors);
        EXPECT_EQ(figure->state()->GetCurrent(0), nullptr);
    }
}

}  // namespace
}  // namespace skeletontasks_test
