// SkeletonAnimationPlay in a running dialogue: the animation on track 0 with its loop flag, the mirroring,
// the sound, and ending at once or when the animation has played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonTaskFixture.h"

namespace skeletontasks_test {
namespace {

using Strings = std::vector<std::string>;

// The text is spliced in after TargetSkeleton and a comma, so it must hold at least one JSON
// member and no surrounding braces.
std::string Play(const std::string& parameters) {
    return R"({"type": "SkeletonAnimationPlay", "parameters": {"TargetSkeleton": "Figure", )" + parameters +
           "}}";
}

TEST_F(SkeletonTaskFixture, PlayShowsTheAnimationAndEndsAtOnceOrWhenItHasPlayed) {
    struct Case {
        const char* what;
        std::string parameters;
        std::string showing;  // after the task started
        // 0 means that the task ended within the call that started the dialogue, before any step.
        int endFrame;         // frames after the start
        Strings sounds;
    };
    // At 64 frames a second, wave (1 s) takes 64 frames and nod (0.5 s) takes 32. Waiting on a
    // looping animation ends after one pass, so the looping nod also takes 32. Unmirrored rows
    // follow mirrored ones, which shows that a flip left out goes back to 1 instead of keeping the
    // last value.
    const std::vector<Case> cases = {
        {"defaults", R"("animationReference": "Anim/Wave")", "wave 1 1", 0, {}},
        {"looping, mirrored on x",
         R"("animationReference": "Anim/Nod", "loop": true, "flipX": true)",
         "nod looping -1 1",
         0,
         {}},
        {"mirrored on both",
         R"("animationReference": "Anim/Nod", "flipX": true, "flipY": true)",
         "nod -1 -1",
         0,
         {}},
        {"waiting for 1 s", R"("animationReference": "Anim/Wave", "waitFinish": true)", "wave 1 1", kFps, {}},
        {"waiting for 0.5 s of a loop",
         R"("animationReference": "Anim/Nod", "waitFinish": true, "loop": true)",
         "nod looping 1 1",
         kFps / 2,
         {}},
        {"with a sound",
         R"("animationReference": "Anim/Wave", "audioKey": "button")",
         "wave 1 1",
         0,
         {"Common:button"}},
        {"with a sound, waiting",
         R"("animationReference": "Anim/Nod", "audioKey": "button", "waitFinish": true)",
         "nod 1 1",
         kFps / 2,
         {"Common:button"}},
        {"an empty key plays no sound",
         R"("animationReference": "Anim/Wave", "audioKey": "")",
         "wave 1 1",
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The figure is shared by all rows. Without clearing, the animation of the row before
        // could pass for the one this row should set.
        figure->state()->ClearTracks();
        harness->ClearTrace();
        log.Clear();
        RunTask(Play(c.parameters));
        EXPECT_EQ(Showing(), c.showing) << "set as the task starts";
        // Returns without stepping when the task has already finished, which keeps the frame
        // difference at 0 for rows that do not wait.
        StepUntilFinished();
        EXPECT_EQ(finished, std::optional<bool>(true));
        EXPECT_EQ(frame() - start, c.endFrame);
        EXPECT_EQ(Traced("sound"), c.sounds);
        EXPECT_EQ(Errors(), Strings{});
        EXPECT_EQ(log.Messages(engine::LogType::Warning), Strings{}) << "no sound looked for without a key";
        harness->Step();
    }
}

// With no animation to wait for, waitFinish has no effect and the dialogue succeeds without a
// step. The mirroring is applied all the same, so the figure shows nothing at -1 1.
TEST_F(SkeletonTaskFixture, PlayWithoutAnAnimationStillPlaysItsSoundAndEnds) {
    RunTask(Play(
        R"("animationReference": "Anim/Missing", "audioKey": "button", "waitFinish": true, "flipX": true)"));
    EXPECT_EQ(finished, std::optional<bool>(true));
    EXPECT_EQ(Showing(), "(nothing) -1 1");
    EXPECT_EQ(Traced("sound"), Strings{"Common:button"});
    EXPECT_EQ(Errors(), Strings{"animation reference 'Anim/Missing': the skeleton 'Skeleton/Figure' has no "
                                "animation 'dance'"});
}

// The figure is needed before anything else happens, so the sound stays silent although its key is
// valid. Two errors are expected: one from the failed lookup of the object, one from the task left
// without its target. The JSON is written out because Play() always names "Figure".
TEST_F(SkeletonTaskFixture, PlayWithoutAFigureFailsAtOnceWithAnErrorAndNoSound) {
    RunTask(R"({"type": "SkeletonAnimationPlay", "parameters": {"TargetSkeleton": "Nowhere",
                "animationReference": "Anim/Wave", "audioKey": "button"}})");
    EXPECT_EQ(finished, std::optional<bool>(false));
    EXPECT_EQ(Traced("sound"), Strings{});
    EXPECT_EQ(Errors(), (Strings{"dialogue 'G': node 'act' task 0: no scene object 'Nowhere'",
                                 "dialogue 'G': node 'act' task 0: no TargetSkeleton"}));
}

}  // namespace
}  // namespace skeletontasks_test
