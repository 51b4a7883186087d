/*
 * Plays clips on objects in a stepped engine and compares transforms, active flags, component
 * properties, warnings and event calls after a given number of frames. An Animation gets its clips
 * through AddClip or its own fields, is started by Play or by its first update, and then writes
 * the curves' values to their targets as the engine steps. Sixty frames make one second, which
 * turns frame counts into curve values: 15 frames are 0.25 s. Each test has its own fixture and
 * harness, but the rows of a table share one.
 */
#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AnimProbe.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace {

using anim_test::AnimProbe;
using anim_test::AnimProbeDerived;
using anim_test::EventProbe;
using engine::Animation;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::LogType;
using engine::Object;
using engine::WrapMode;
using testing_support::LogCapture;

// RV_TEST_FIXTURES has to be defined as a path string when this is compiled. Asset names such as
// Prefabs/SlidingBox are looked up below this folder.
const std::filesystem::path kAssets = std::filesystem::path(RV_TEST_FIXTURES) / "anim";

// x from 0 to 1 over a second, in a clip named "Slide".
std::shared_ptr<AnimationClip> SlideClip(WrapMode mode = WrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>("Slide");
    // The empty path means the animated object itself, and the empty type means a property of the
    // object or its transform rather than of a component. With this curve x equals the clip time,
    // so later checks read the time off the position.
    clip->SetCurve("", "", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetWrapMode(mode);
    return clip;
}

class AnimationTest : public ::testing::Test {
protected:
    // Tests keep the raw pointer and do not delete it; where an object must go early they ask the
    // world to destroy it.
    Object* Make(const std::string& name) { return h.engine().world().CreateObject(name); }
    float time() const { return static_cast<float>(engine::Engine::Get().time().time); }

    testing_support::EngineHarness h{kAssets};
};

// Every frame is compared with the curves evaluated at the elapsed engine time. The starting x and
// y of 7 lie outside both curves, so the first pose can only come from Play itself.
TEST_F(AnimationTest, AClipMovesItsObjectAlongTheCurvesAndEndsAtTheLastKey) {
    auto clip = std::make_shared<AnimationClip>("Rise");
    const AnimationCurve x = AnimationCurve::Linear(0, -2, 1, 2);
    const AnimationCurve y = AnimationCurve::EaseInOut(0, 0, 1, 5);
    clip->SetCurve("", "", "localPosition.x", x);
    clip->SetCurve("", "", "localPosition.y", y);
    Object* box = Make("Box");
    box->transform().SetLocalPosition({7, 7, 3});
    auto* anim = box->AddComponent<Animation>();
    anim->AddClip(clip);
    ASSERT_TRUE(anim->Play("Rise"));
    // The first pose is applied at once; z is not animated and stays.
    EXPECT_EQ(box->transform().localPosition(), engine::Vector3(-2, 0, 3));

    // Read after Play and before the first step, so that t is the clip's own time: 1/60 s on the
    // first frame.
    const double start = h.engine().time().time;
    // Ends one frame short of the 1 s clip, because frame 60 reaches the last key and stops
    // playback, which would fail the isPlaying check.
    for (int frame = 1; frame <= 59; ++frame) {
        h.Step();
        const float t = static_cast<float>(h.engine().time().time - start);
        ASSERT_TRUE(anim->isPlaying()) << "frame " << frame;
        ASSERT_NEAR(box->transform().localPosition().x, x.Evaluate(t), 1e-4f) << "frame " << frame;
        ASSERT_NEAR(box->transform().localPosition().y, y.Evaluate(t), 1e-4f) << "frame " << frame;
    }
    h.Step();  // one second in: the end
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->IsPlaying("Rise"));
    EXPECT_EQ(box->transform().localPosition(), engine::Vector3(2, 5, 3)) << "exactly the last keys";
    h.Step(10);
    EXPECT_EQ(box->transform().localPosition(), engine::Vector3(2, 5, 3));
}

// 75 frames are 1.25 s of a 1 s clip. Loop wraps to 0.25, PingPong runs back to 0.75, ClampForever
// stays on the last key but still counts as playing, and Once stops there. A component mode other
// than Default wins over the clip's mode, and Default on both ends like Once.
TEST_F(AnimationTest, WrapModesDecideWhatFollowsTheEnd) {
    struct Case {
        WrapMode clipMode;
        WrapMode componentMode;
        float x;  // at 1.25 s
        bool playing;
    };
    const Case cases[] = {
        {WrapMode::Once, WrapMode::Default, 1.0f, false},
        {WrapMode::Default, WrapMode::Default, 1.0f, false},
        {WrapMode::Loop, WrapMode::Default, 0.25f, true},
        {WrapMode::PingPong, WrapMode::Default, 0.75f, true},
        {WrapMode::ClampForever, WrapMode::Default, 1.0f, true},
        {WrapMode::Once, WrapMode::Loop, 0.25f, true},
        {WrapMode::Loop, WrapMode::Once, 1.0f, false},
    };
    for (const Case& c : cases) {
        Object* box = Make("Box");
        auto* anim = box->AddComponent<Animation>();
        anim->wrapMode = c.componentMode;
        anim->AddClip(SlideClip(c.clipMode));
        anim->Play("Slide");
        h.Step(75);
        const std::string what =
            std::string(engine::WrapModeName(c.clipMode)) + "/" + engine::WrapModeName(c.componentMode);
        EXPECT_NEAR(box->transform().localPosition().x, c.x, 1e-4f) << what;
        EXPECT_EQ(anim->isPlaying(), c.playing) << what;
        // The rows share one world, so without this a looping box would go on running through the
        // rows after it.
        h.engine().world().DestroyImmediate(box);
    }
}

TEST_F(AnimationTest, PlayingAnotherClipStopsTheFirstAndReplayingGoesOn) {
    Object* box = Make("Box");
    auto* anim = box->AddComponent<Animation>();
    auto lift = std::make_shared<AnimationClip>("Lift");
    // Lift moves y and Slide moves x, so the pose left by one can be told from the motion of the
    // other.
    lift->SetCurve("", "", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 1));
    anim->AddClip(SlideClip());
    anim->AddClip(lift);
    EXPECT_EQ(anim->clipCount(), 2u);

    anim->Play("Slide");
    h.Step(30);
    ASSERT_TRUE(anim->Play("Slide"));  // already playing: goes on from where it is
    h.Step(6);
    // 30 + 6 frames make 0.6 s; a restart by the second Play would leave 0.1.
    EXPECT_NEAR(anim->GetState("Slide")->time, 0.6, 1e-6);
    EXPECT_NEAR(anim->GetState("Slide")->normalizedTime(), 0.6f, 1e-5f);

    ASSERT_TRUE(anim->Play("Lift"));
    EXPECT_FALSE(anim->IsPlaying("Slide"));
    EXPECT_TRUE(anim->IsPlaying("Lift"));
    // Stopping rewinds the state to 0 but not the object, so from here the state's time no longer
    // matches the x it left behind.
    EXPECT_EQ(anim->GetState("Slide")->time, 0.0);
    h.Step(30);
    EXPECT_NEAR(box->transform().localPosition().x, 0.6f, 1e-4f) << "the stopped clip left its pose";
    EXPECT_NEAR(box->transform().localPosition().y, 0.5f, 1e-4f);

    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    h.Step(30);
    EXPECT_NEAR(box->transform().localPosition().y, 0.5f, 1e-4f) << "Stop holds the pose";
}

// Clip time advances by frame time * speed, and the time scale applies unless unscaledTime is set.
// In the last row 0.5 s * 0.5 gives 0.25; with its time scale of 0.25 applied it would be 0.0625.
TEST_F(AnimationTest, SpeedAndUnscaledTime) {
    struct Case {
        float speed;
        bool unscaled;
        float timeScale;
        float x;  // after 30 frames
    };
    const Case cases[] = {
        {1.0f, false, 1.0f, 0.5f}, {2.0f, false, 1.0f, 1.0f}, {1.0f, false, 0.5f, 0.25f},
        {1.0f, false, 0.0f, 0.0f}, {1.0f, true, 0.0f, 0.5f},  {0.5f, true, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        engine::Time::SetTimeScale(c.timeScale);
        Object* box = Make("Box");
        auto* anim = box->AddComponent<Animation>();
        anim->unscaledTime = c.unscaled;
        anim->AddClip(SlideClip());
        // The state exists as soon as the clip is added, so its speed can be set before Play.
        anim->GetState("Slide")->speed = c.speed;
        anim->Play("Slide");
        h.Step(30);
        EXPECT_NEAR(box->transform().localPosition().x, c.x, 1e-4f)
            << "speed " << c.speed << " unscaled " << c.unscaled << " timeScale " << c.timeScale;
        h.engine().world().DestroyImmediate(box);
    }
    // The last row leaves the scale at 0.25. It is set through a static call, not through this
    // test's harness, so it is put back by hand.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(AnimationTest, DrivesChildrenTransformsActiveFlagsAndComponentProperties) {
    Object* root = Make("Root");
    Object* arm = h.engine().world().CreateObject("Arm", &root->transform());
    Object* hand = h.engine().world().CreateObject("Hand", &arm->transform());
    hand->SetActive(false);
    auto* probe = arm->AddComponent<AnimProbe>();
    auto* derived = arm->AddComponent<AnimProbeDerived>();
    auto* other = root->AddComponent<AnimProbe>();  // not on the path: untouched

    auto clip = std::make_shared<AnimationClip>("Wave");
    clip->SetCurve("Arm", "", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 1, 90));
    clip->SetCurve("Arm", "", "localScale.x", AnimationCurve::Linear(0, 1, 1, 3));
    // The infinite out tangent keeps the flag at 0 until 0.5 s and then switches it to 1; without
    // it the curve would pass through values in between.
    clip->SetCurve("Arm/Hand", "", "active", AnimationCurve({{0, 0, 0, INFINITY}, {0.5f, 1}}));
    clip->SetCurve("Arm", "AnimProbe", "tint.a", AnimationCurve::Linear(0, 1, 1, 0));
    auto* anim = root->AddComponent<Animation>();
    anim->AddClip(clip);
    anim->Play("Wave");
    h.Step(15);  // 0.25 s
    EXPECT_NEAR(arm->transform().localEulerAngles().z, 22.5f, 1e-3f);
    EXPECT_NEAR(arm->transform().localScale().x, 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(arm->transform().localScale().y, 1.0f);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_NEAR(probe->tint.a, 0.75f, 1e-4f);
    EXPECT_NEAR(derived->tint.a, 0.75f, 1e-4f) << "a type derived from the curve's type is driven too";
    EXPECT_EQ(other->sets, 0);
    EXPECT_FLOAT_EQ(other->tint.a, 1.0f);
    h.Step(15);  // 0.5 s
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(hand->activeInHierarchy());
    h.Step(30);
    EXPECT_NEAR(arm->transform().localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(probe->tint.a, 0.0f);
}

// Three curves fail for different reasons: no object at the path, an unknown type, and a known
// type without the property. The warnings are compared as a whole list, so they must come in the
// order of the curves, and 30 frames must not repeat them.
TEST_F(AnimationTest, CurvesWithoutTargetsAreReportedOnceAndSkipped) {
    Object* root = Make("Root");
    Object* arm = h.engine().world().CreateObject("Arm", &root->transform());
    arm->AddComponent<AnimProbe>();
    auto clip = std::make_shared<AnimationClip>("Broken");
    clip->SetCurve("Leg", "", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("Arm", "NoSuchType", "fill", AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("Arm", "AnimProbe", "glow", AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("", "", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 1));
    auto* anim = root->AddComponent<Animation>();
    anim->AddClip(clip);
    // Capturing has to begin before Play to catch whatever is logged from there on.
    LogCapture log;
    anim->Play("Broken");
    h.Step(30);
    EXPECT_EQ(log.Messages(LogType::Warning),
              (std::vector<std::string>{
                  "animation clip 'Broken': no object 'Leg' under 'Root'",
                  "animation clip 'Broken': unknown component type 'NoSuchType'",
                  "animation clip 'Broken': 'Root/Arm' has no AnimProbe with property 'glow'"}));
    EXPECT_NEAR(root->transform().localPosition().y, 0.5f, 1e-4f) << "the curve that resolves still plays";

    // Curves changed while playing are resolved again, and reported again.
    clip->SetCurve("Leg", "", "localPosition.x", AnimationCurve());
    // With the Leg curve now empty two faulty curves remain, which takes the count of warnings
    // from 3 to 5. The new curve joins at the clip's current time, not at 0: 45 frames are 0.75 s,
    // and 0.75 * 2 = 1.5.
    clip->SetCurve("Arm", "", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 2));
    h.Step(15);
    EXPECT_NEAR(arm->transform().localPosition().x, 1.5f, 1e-4f);
    EXPECT_EQ(log.Messages(LogType::Warning).size(), 5u);
}

// AddClip does not fill the clip field, so Play without a name finds no default although a clip is
// there.
TEST_F(AnimationTest, UnknownClipsAreLoggedAndPlayNothing) {
    Object* box = Make("Box");
    auto* anim = box->AddComponent<Animation>();
    anim->AddClip(SlideClip());
    LogCapture log;
    EXPECT_FALSE(anim->Play("Jump"));
    EXPECT_FALSE(anim->Play());
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(log.Messages(LogType::Warning),
              (std::vector<std::string>{"Animation on 'Box': no clip 'Jump'",
                                        "Animation on 'Box': no default clip"}));
}

// A state goes by the name given to AddClip, or by the clip's own name if none is given, so one
// clip can stand under two names. Removal goes by the same name: removing Slide leaves Shove,
// although the clip itself is called Slide.
TEST_F(AnimationTest, AddRemoveAndRenameClips) {
    Object* box = Make("Box");
    auto* anim = box->AddComponent<Animation>();
    auto slide = SlideClip();
    anim->AddClip(slide, "Shove");
    anim->AddClip(slide);
    EXPECT_EQ(anim->clipCount(), 2u);
    ASSERT_TRUE(anim->GetState("Shove"));
    EXPECT_EQ(anim->GetState("Shove")->clip(), slide);
    anim->RemoveClip("Slide");
    EXPECT_FALSE(anim->GetState("Slide"));
    EXPECT_TRUE(anim->GetState("Shove")) << "the clip stays under its other name";
    anim->RemoveClip("Shove");
    EXPECT_EQ(anim->clipCount(), 0u);
    EXPECT_TRUE(anim->clips.empty());
}

// The event at 0 fires on the first pass although no time comes before it, and the one at 0.5 when
// frame 30 reaches it. The last 60 frames run from 0.5 s to 1.5 s across the loop point, so both
// fire once more.
TEST_F(AnimationTest, EventsCallMethodsOnTheObjectOnEveryPass) {
    Object* box = Make("Box");
    auto* probe = box->AddComponent<EventProbe>();
    auto clip = SlideClip(WrapMode::Loop);
    clip->AddEvent({0.0f, "Ring", "start"});
    clip->AddEvent({0.5f, "Ring", "middle"});
    auto* anim = box->AddComponent<Animation>();
    anim->AddClip(clip);
    anim->Play("Slide");
    h.Step(29);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ring:start"}));
    h.Step(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ring:start", "Ring:middle"}));
    h.Step(60);
    EXPECT_EQ(probe->calls,
              (std::vector<std::string>{"Ring:start", "Ring:middle", "Ring:start", "Ring:middle"}));
}

TEST_F(AnimationTest, AStoredAnimationPlaysItsClipWhenEnabled) {
    auto prefab = engine::Prefab::Load(h.engine().assets(), "Prefabs/SlidingBox");
    ASSERT_TRUE(prefab);
    Object* box = engine::Prefab::Instantiate(*prefab);
    ASSERT_TRUE(box);
    auto* anim = box->GetComponent<Animation>();
    ASSERT_TRUE(anim);
    ASSERT_TRUE(anim->clip);
    EXPECT_EQ(anim->clip->assetName(), "Anim/Slide");
    ASSERT_EQ(anim->clips.size(), 1u);
    EXPECT_EQ(anim->wrapMode, WrapMode::ClampForever);
    EXPECT_TRUE(anim->playAutomatically);
    // One clip comes from the clip field and one from the clips list, and both get a state.
    EXPECT_EQ(anim->clipCount(), 2u);
    // The probe is in place before the first step, so it is there when the running clip reaches
    // its event.
    auto* probe = box->AddComponent<EventProbe>();

    Object* lid = &box->transform().Find("Lid")->gameObject();
    Object* light = &box->transform().Find("Lid/Light")->gameObject();
    h.Step(15);
    EXPECT_TRUE(anim->IsPlaying("Slide"));
    EXPECT_NEAR(box->transform().localPosition().x, 0.75f, 1e-4f);
    EXPECT_FALSE(light->activeSelf());
    EXPECT_FLOAT_EQ(lid->GetComponent<AnimProbe>()->tint.a, 1.0f);
    h.Step(15);
    EXPECT_TRUE(light->activeSelf());
    EXPECT_NEAR(lid->transform().localEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"OnHalfway:lid"}));
    // After 90 frames the clip is past its end: x and alpha hold their last keys, yet the clip
    // still counts as playing.
    h.Step(60);
    EXPECT_TRUE(anim->IsPlaying("Slide")) << "ClampForever from the stored field";
    EXPECT_FLOAT_EQ(box->transform().localPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(lid->GetComponent<AnimProbe>()->tint.a, 0.0f);

    ASSERT_TRUE(anim->Play("Spin"));
    h.Step(30);
    EXPECT_NEAR(box->transform().localEulerAngles().z, 90.0f, 1e-3f);
}

// AddComponent enables the component while it has no clip, so starting at that moment would find
// nothing to play. The first update starts it instead and already counts as a frame of playback:
// 30 steps give 0.5.
TEST_F(AnimationTest, PlayAutomaticallyWaitsForTheFirstUpdateAfterEnable) {
    Object* box = Make("Box");
    auto* anim = box->AddComponent<Animation>();  // enabled before its clip is set
    anim->clip = SlideClip();
    h.Step(30);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_NEAR(box->transform().localPosition().x, 0.5f, 1e-4f);

    Object* still = Make("Still");
    auto* off = still->AddComponent<Animation>();
    // Has to be set before the next step, because the automatic start would come with it.
    off->playAutomatically = false;
    off->clip = SlideClip();
    h.Step(30);
    EXPECT_FALSE(off->isPlaying());
    EXPECT_EQ(still->transform().localPosition().x, 0.0f);
}

}  // namespace
