// Live skeletons: world transforms and mirroring, timelines at given times (linear, stepped, wrapping,
// held at the end), attachment switches, and tracks of an animation state.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "skeleton/Animation.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Attachment.h"
#include "skeleton/Bone.h"
#include "skeleton/Skeleton.h"
#include "skeleton/Slot.h"
#include "skeleton/TrackEntry.h"

namespace skeleton_test {
namespace {

using skeleton::Bone;
using skeleton::Skeleton;

// Poses one live figure, built anew for each test, so no pose or attachment carries over from one
// test to the next.
class Pose : public SkeletonFixture {
protected:
    // data must stay declared before figure: members are initialised in this order, and figure is
    // constructed from it.
    std::shared_ptr<skeleton::SkeletonData> data = Figure();
    Skeleton figure{data};

    // The result is dereferenced unchecked, so the name must be that of a bone in the figure.
    Bone& B(const char* name) { return *figure.FindBone(name); }
    std::string Shown(const char* slot) {
        const auto& a = figure.FindSlot(slot)->attachment();
        return a ? a->name() : "(none)";
    }
    // Bones go back to the setup pose first, so a value left by an earlier call cannot leak into
    // this one. Slots are not reset: an attachment stays until a key or a setter changes it, which
    // the attachment test relies on. World transforms are worked out last because they derive from
    // the local values just set.
    void Apply(const char* animation, float time, bool loop) {
        figure.SetBonesToSetupPose();
        data->FindAnimation(animation)->Apply(figure, time, loop);
        figure.UpdateWorldTransform();
    }
};

TEST_F(Pose, BonesFollowTheirParentsAndTheSkeletonScale) {
    struct Case {
        const char* what;
        std::function<void(Skeleton&)> pose;
        engine::Vector2 body, head;
        float headRotation;
    };
    // The head sits 100 above the body, which is at (50, 0). Turning the body by 90 swings that
    // offset from (0, 100) to (-100, 0), so the head lands at 50 - 100 = -50. Mirroring on x gives
    // a rotation of 180 because the bone's x axis then points left; mirroring on y leaves that
    // axis alone, so the rotation stays 0.
    const std::vector<Case> cases = {
        {"setup pose", [](Skeleton&) {}, {50, 0}, {50, 100}, 0},
        {"root moved", [](Skeleton& s) { s.FindBone("root")->x = 10; }, {60, 0}, {60, 100}, 0},
        {"body turned a quarter",
         [](Skeleton& s) { s.FindBone("body")->rotation = 90; },
         {50, 0},
         {-50, 0},
         90},
        {"body stretched", [](Skeleton& s) { s.FindBone("body")->scaleY = 2; }, {50, 0}, {50, 200}, 0},
        {"head turned on a turned body",
         [](Skeleton& s) {
             s.FindBone("body")->rotation = 90;
             s.FindBone("head")->rotation = -30;
         },
         {50, 0},
         {-50, 0},
         60},
        {"mirrored on x", [](Skeleton& s) { s.ScaleX = -1; }, {-50, 0}, {-50, 100}, 180},
        {"mirrored on y", [](Skeleton& s) { s.ScaleY = -1; }, {50, 0}, {50, -100}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        figure.SetBonesToSetupPose();
        // The mirror cases set the scale on the skeleton and not on a bone, so it is put back here
        // explicitly along with the bones.
        figure.ScaleX = figure.ScaleY = 1;
        c.pose(figure);
        figure.UpdateWorldTransform();
        EXPECT_TRUE(Near(B("body").worldX(), c.body.x));
        EXPECT_TRUE(Near(B("body").worldY(), c.body.y));
        EXPECT_TRUE(Near(B("head").worldX(), c.head.x));
        EXPECT_TRUE(Near(B("head").worldY(), c.head.y));
        EXPECT_TRUE(Near(B("head").worldRotationX(), c.headRotation));
    }
    figure.SetBonesToSetupPose();
    figure.ScaleX = figure.ScaleY = 1;
    // A parent's stretch reaches the child's world scale on the same axis only: y becomes 2 and x
    // stays 1.
    B("body").scaleY = 2;
    figure.UpdateWorldTransform();
    EXPECT_TRUE(Near(B("head").worldScaleX(), 1));
    EXPECT_TRUE(Near(B("head").worldScaleY(), 2));
}

TEST_F(Pose, MirroringOnXReflectsEveryPointOfATurnedBone) {
    B("head").rotation = 30;
    figure.UpdateWorldTransform();
    // The head is at (50, 100) and turned by 30, so the local point (10, 0) lands 10 * cos 30 =
    // 8.660 to the right and 10 * sin 30 = 5 up. The result is held by value, so it outlasts the
    // second transform update.
    const engine::Vector2 plain = B("head").LocalToWorld({10, 0});
    EXPECT_TRUE(Near(plain.x, 50 + 8.660f));
    EXPECT_TRUE(Near(plain.y, 105));
    figure.ScaleX = -1;
    figure.UpdateWorldTransform();
    const engine::Vector2 mirrored = B("head").LocalToWorld({10, 0});
    EXPECT_TRUE(Near(mirrored.x, -plain.x));
    EXPECT_TRUE(Near(mirrored.y, plain.y));
    // A reflection on x turns an angle a into 180 - a, here 180 - 30.
    EXPECT_TRUE(Near(B("head").worldRotationX(), 150));
}

TEST_F(Pose, BoneTimelinesGiveTheirValueAtATime) {
    struct Case {
        const char* animation;
        float time;
        bool loop;
        std::function<float(Skeleton&)> read;
        float expected;
    };
    // The readers return local values, so the expected numbers are the timelines' own, free of the
    // parents' transforms.
    const auto headRotation = [](Skeleton& s) { return s.FindBone("head")->rotation; };
    const auto headScaleX = [](Skeleton& s) { return s.FindBone("head")->scaleX; };
    const auto headScaleY = [](Skeleton& s) { return s.FindBone("head")->scaleY; };
    const auto bodyY = [](Skeleton& s) { return s.FindBone("body")->y; };
    const auto bodyX = [](Skeleton& s) { return s.FindBone("body")->x; };
    // Values between keys follow from the share of time passed: wave at 0.75 s is halfway from 30
    // to -30, hence 0. Past the end, looping decides: idle lasts 2 s, so 2.5 s wraps to 0.5 s and
    // gives 5, but without looping it holds the last value, 0.
    const std::vector<Case> cases = {
        // linear: 0 -> 30 over 0.5 s, then -> -30 by 1 s
        {"wave", 0.0f, false, headRotation, 0},
        {"wave", 0.25f, false, headRotation, 15},
        {"wave", 0.5f, false, headRotation, 30},
        {"wave", 0.75f, false, headRotation, 0},
        {"wave", 1.0f, false, headRotation, -30},
        {"wave", 1.25f, false, headRotation, -30},  // held at the end
        {"wave", 1.25f, true, headRotation, 15},    // wrapped to 0.25
        {"wave", 2.5f, true, headRotation, 30},     // wrapped to 0.5
        // stepped: 0 until 0.25, 20 until 0.5, then 0
        {"nod", 0.1f, false, headRotation, 0},
        {"nod", 0.25f, false, headRotation, 20},
        {"nod", 0.49f, false, headRotation, 20},
        {"nod", 0.5f, false, headRotation, 0},
        {"nod", 0.6f, true, headRotation, 0},   // wrapped to 0.1
        {"nod", 0.8f, true, headRotation, 20},  // wrapped to 0.3
        // scale multiplies the setup scale: (1, 1) -> (2, 0.5) over 0.5 s
        {"nod", 0.25f, false, headScaleX, 1.5f},
        {"nod", 0.25f, false, headScaleY, 0.75f},
        // translation adds to the setup position (50, 0); the duration (2 s) is given
        {"idle", 0.5f, false, bodyY, 5},
        {"idle", 1.0f, false, bodyY, 10},
        {"idle", 1.5f, false, bodyY, 5},
        {"idle", 2.5f, true, bodyY, 5},
        {"idle", 2.5f, false, bodyY, 0},
        {"idle", 0.5f, false, bodyX, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " at " + std::to_string(c.time) + (c.loop ? " looping" : ""));
        Apply(c.animation, c.time, c.loop);
        EXPECT_TRUE(Near(c.read(figure), c.expected));
    }
}

TEST_F(Pose, AttachmentTimelinesSwitchWhatASlotShows) {
    // An eyes attachment serves as a marker in the hat slot. It is neither the slot's default,
    // which is none, nor what the key sets, so seeing it proves that nothing touched the slot.
    auto hatless = data->FindSlot("eyes")->FindAttachment("eyes-closed");
    struct Case {
        float time;
        bool loop;
        const char* eyes;
        const char* hat;
    };
    // The hat's only key is at 0.25: before it the slot keeps what it showed.
    figure.FindSlot("hat")->SetAttachment(hatless);
    // The order of the cases matters, since slots keep their attachment between them. The first
    // must run before any time reaches the hat's key. At 1.1 s the loop wraps to 0.1 s, before
    // that key, and the hat still shows only because earlier cases set it.
    const std::vector<Case> cases = {
        {0.0f, false, "eyes-open", "eyes-closed"}, {0.3f, false, "eyes-open", "hat"},
        {0.5f, false, "eyes-closed", "hat"},       {0.7f, false, "eyes-closed", "hat"},
        {0.75f, false, "(none)", "hat"},           {3.0f, false, "(none)", "hat"},
        {1.1f, true, "eyes-open", "hat"},          {1.6f, true, "eyes-closed", "hat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.time) + (c.loop ? " looping" : ""));
        Apply("wave", c.time, c.loop);
        EXPECT_EQ(Shown("eyes"), c.eyes);
        EXPECT_EQ(Shown("hat"), c.hat);
    }
    // Slots have a reset of their own: the eyes return to their default, and the hat to having
    // none.
    figure.SetSlotsToSetupPose();
    EXPECT_EQ(Shown("eyes"), "eyes-open");
    EXPECT_EQ(Shown("hat"), "(none)");
}

TEST_F(Pose, ATrackPlaysFromItsStartAndCompletesAtItsDuration) {
    skeleton::AnimationState state(data);
    auto entry = state.SetAnimation(0, "wave", false);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animation().name(), "wave");
    EXPECT_EQ(entry->trackIndex(), 0);
    EXPECT_FALSE(entry->loop());
    EXPECT_EQ(entry->duration(), 1.0f);
    EXPECT_EQ(entry->trackTime(), 0.0f);
    EXPECT_EQ(state.GetCurrent(0), entry);

    // Update only moves the track's time; the bones change when Apply is called. 0.375 s is three
    // quarters of the way to the key at 0.5 s, so the head is at 22.5. The steps 0.375 and 0.625
    // are exact in binary and add up to exactly 1, the duration.
    state.Update(0.375f);
    EXPECT_EQ(entry->trackTime(), 0.375f);
    EXPECT_FALSE(entry->IsComplete());
    state.Apply(figure);
    EXPECT_TRUE(Near(B("head").rotation, 22.5f));
    state.Update(0.625f);
    EXPECT_TRUE(entry->IsComplete());
    // The track is now at 1.5 s, but without looping the animation time stops at the duration.
    state.Update(0.5f);
    state.Apply(figure);
    EXPECT_TRUE(Near(entry->AnimationTime(), 1.0f));
    EXPECT_TRUE(Near(B("head").rotation, -30)) << "held at the end";

    auto looping = state.SetAnimation(0, "wave", true);
    EXPECT_NE(looping, entry);
    EXPECT_EQ(state.GetCurrent(0), looping);
    EXPECT_EQ(looping->trackTime(), 0.0f) << "a new entry starts from the beginning";
    state.Update(0.9f);
    EXPECT_FALSE(looping->IsComplete());
    // The track reaches 1.1 s. A looping entry counts as complete after its first pass although it
    // plays on, and at 0.1 s of the next pass the head is at 30 * 0.1 / 0.5 = 6.
    state.Update(0.2f);
    EXPECT_TRUE(looping->IsComplete()) << "played through once";
    state.Apply(figure);
    EXPECT_TRUE(Near(B("head").rotation, 6)) << "wrapped to 0.1 s";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Pose, HigherTracksWinAndClearedTracksLeaveTheSetupPose) {
    skeleton::AnimationState state(data);
    ASSERT_TRUE(state.SetAnimation(0, "wave", false));
    ASSERT_TRUE(state.SetAnimation(2, "nod", false));
    // The count is the highest used index plus one, so the empty track 1 is included and reads as
    // null.
    EXPECT_EQ(state.trackCount(), 3);
    EXPECT_EQ(state.GetCurrent(1), nullptr);
    // At 0.3 s wave alone would put the head at 18 and nod holds it at 20, so the check tells
    // which track had the last word.
    state.Update(0.3f);
    state.Apply(figure);
    EXPECT_TRUE(Near(B("head").rotation, 20)) << "track 2 keys the head too and wins";
    ASSERT_TRUE(state.SetAnimation(1, "idle", false));
    // All tracks advance together, but idle was only just set and starts from 0, so it is at 0.5 s
    // while the others are at 0.8 s.
    state.Update(0.5f);  // idle at 0.5 s
    state.Apply(figure);
    EXPECT_TRUE(Near(B("body").y, 5)) << "a bone only one track keys follows it";

    state.ClearTrack(1);
    // The test does not reset the bones itself, so the body's return to 0 has to come from the
    // animation state.
    state.Apply(figure);
    EXPECT_TRUE(Near(B("body").y, 0)) << "back to the setup pose";
    state.ClearTracks();
    state.Apply(figure);
    EXPECT_TRUE(Near(B("head").rotation, 0));
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST_F(Pose, AnAnimationThatCannotBePlayedLeavesTheTrackAsItWas) {
    // This skeleton has an animation that is also called wave, so the name alone cannot tell it
    // from the figure's own. Refusing it has to rest on which skeleton it belongs to.
    auto other = Parse(R"({"atlas": "Skeleton/Figure", "bones": [{"name": "root"}],
                           "animations": {"wave": {"bones": {"root": {"rotate": [[1, 90]]}}}}})");
    ASSERT_NE(other, nullptr);
    skeleton::AnimationState state(data);
    auto playing = state.SetAnimation(0, "nod", true);
    struct Case {
        const char* what;
        std::function<std::shared_ptr<skeleton::TrackEntry>()> set;
        std::string error;
    };
    // Each call is wrapped in a lambda so that it runs inside the loop, after the log is cleared.
    // The empty pointer is spelled with its full type to select the overload that takes an
    // animation rather than a name.
    const std::vector<Case> cases = {
        {"unknown name", [&] { return state.SetAnimation(0, "dance", false); },
         "skeleton 'Skeleton/Figure' has no animation 'dance'"},
        {"no animation",
         [&] { return state.SetAnimation(0, std::shared_ptr<const skeleton::Animation>(), false); },
         "skeleton 'Skeleton/Figure': no animation to play on track 0"},
        {"another skeleton's", [&] { return state.SetAnimation(0, other->FindAnimation("wave"), false); },
         "skeleton 'Skeleton/Figure': the animation 'wave' belongs to another skeleton"},
        {"negative track", [&] { return state.SetAnimation(-1, "wave", false); },
         "skeleton 'Skeleton/Figure': no track -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        EXPECT_EQ(c.set(), nullptr);
        // Comparing the whole list demands exactly one error, with nothing left from the case
        // before.
        EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
        // The looping nod must survive every refused call, including the one aimed at track -1.
        EXPECT_EQ(state.GetCurrent(0), playing);
    }
}

}  // namespace
}  // namespace skeleton_test
