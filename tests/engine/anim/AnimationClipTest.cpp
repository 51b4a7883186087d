/*
 * Checks how animation clips are loaded, edited and sampled, and which events a stretch of
 * playback passes. The loading tests read fixture files, temporary files or inline JSON, and
 * compare exact messages as well as the resulting clip, since a bad part must be reported without
 * losing the good ones. The later tests build clips in code and follow their curves, length,
 * revision and events.
 */
#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/LoadContext.h"
#include "engine/util/JsonUtil.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Json;
using engine::LogType;
using engine::WrapMode;
using testing_support::TempDir;

const std::filesystem::path kAssets = std::filesystem::path(RV_TEST_FIXTURES) / "anim";

// The text must itself be valid JSON, as only the clip's structure is under test here. Messages
// carry the name given to the context, "clip.json" in these tests, and not the asset name
// "Anim/Test".
std::shared_ptr<AnimationClip> FromText(const std::string& text, engine::LoadContext& ctx) {
    return AnimationClip::FromJson(Json::parse(text), "Anim/Test", ctx);
}

TEST(AnimationClipTest, LoadsTheStoredForm) {
    engine::AssetDatabase db(kAssets);
    auto clip = AnimationClip::Load(db, "Anim/Slide");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Slide");
    EXPECT_EQ(clip->assetName(), "Anim/Slide");
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    EXPECT_EQ(clip->wrapMode(), WrapMode::Once);
    ASSERT_EQ(clip->curves().size(), 4u);

    const auto& x = clip->curves()[0];
    EXPECT_EQ(x.path, "");
    EXPECT_EQ(x.component, "");
    EXPECT_EQ(x.property, "localPosition.x");
    // [t, v] keys default to linear tangents.
    ASSERT_EQ(x.curve.size(), 2);
    EXPECT_FLOAT_EQ(x.curve[0].outTangent, 3.0f);
    EXPECT_FLOAT_EQ(x.curve[1].inTangent, 3.0f);
    // A slope of 3 over a quarter of a second gives 0.75, so the curve starts from 0.
    EXPECT_FLOAT_EQ(x.curve.Evaluate(0.25f), 0.75f);

    const auto& z = clip->curves()[1];
    EXPECT_EQ(z.path, "Lid");
    EXPECT_EQ(z.property, "localEulerAngles.z");
    EXPECT_FLOAT_EQ(z.curve[1].inTangent, 90.0f);  // smooth: (90 - 0) / (1 - 0)
    EXPECT_FLOAT_EQ(z.curve[0].outTangent, 0.0f);

    const auto& tint = clip->curves()[2];
    EXPECT_EQ(tint.component, "AnimProbe");
    EXPECT_EQ(tint.property, "tint.a");
    EXPECT_FLOAT_EQ(tint.curve[0].outTangent, 0.0f);
    // An infinite tangent marks a stepped segment: the curve holds the earlier key's value until
    // the last key's time, which is why 0.99 still gives 1.0 below.
    EXPECT_TRUE(std::isinf(tint.curve[1].inTangent));
    EXPECT_FLOAT_EQ(tint.curve.Evaluate(0.99f), 1.0f);  // a step into the last key

    const auto& active = clip->curves()[3];
    EXPECT_EQ(active.path, "Lid/Light");
    EXPECT_FLOAT_EQ(active.curve.Evaluate(0.49f), 0.0f);
    // The new value already applies at the exact time of the step, 0.5, while 0.49 still gives the
    // old one.
    EXPECT_FLOAT_EQ(active.curve.Evaluate(0.5f), 1.0f);

    ASSERT_EQ(clip->events().size(), 1u);
    EXPECT_FLOAT_EQ(clip->events()[0].time, 0.5f);
    EXPECT_EQ(clip->events()[0].function, "OnHalfway");
    EXPECT_EQ(clip->events()[0].parameter, "lid");

    // Compares pointers: a second load of the same name must return the same object, not an equal
    // copy.
    EXPECT_EQ(AnimationClip::Load(db, "Anim/Slide"), clip) << "loaded once, then cached";
}

TEST(AnimationClipTest, LengthComesFromTheLastKeyOrEventUnlessSet) {
    // Both texts share this context, so the check for failure at the end covers the two of them.
    engine::LoadContext ctx("clip.json", nullptr);
    auto keys = FromText(R"({"curves": [{"property": "localScale.x", "keys": [[0, 1], [0.75, 2]]},
                                        {"property": "localScale.y", "keys": [[0.25, 1], [1.5, 2]]}]})",
                         ctx);
    // The latest key of all curves decides: the first ends at 0.75 and the second at 1.5.
    EXPECT_FLOAT_EQ(keys->length(), 1.5f);
    auto events = FromText(R"({"curves": [{"property": "localScale.x", "keys": [[0, 1], [0.5, 2]]}],
                               "events": [{"time": 2, "function": "Done"}]})",
                           ctx);
    // The event at 2 lies beyond the last key at 0.5, so it sets the length.
    EXPECT_FLOAT_EQ(events->length(), 2.0f);
    events->SetLength(3.0f);
    EXPECT_FLOAT_EQ(events->length(), 3.0f);
    // Zero removes the explicit length instead of making the clip empty, so the length falls back
    // from 3 to the event's 2.
    events->SetLength(0.0f);
    EXPECT_FLOAT_EQ(events->length(), 2.0f);
    EXPECT_FALSE(ctx.failed()) << ::testing::PrintToString(ctx.messages());
}

TEST(AnimationClipTest, BadPartsAreReportedAndTheRestKept) {
    // Each case lists the complete messages expected, in order, and how many curves must survive.
    struct Case {
        std::string name;
        std::string json;
        std::vector<std::string> errors;
        std::size_t curvesKept;
    };
    // Placed beside a broken part, this curve shows that the rest of the clip is kept. Its
    // position also moves the index in the message: a bad curve written before it is curves[0],
    // one after it is curves[1]. Used twice, it makes a duplicate, of which one is kept.
    const std::string good = R"({"property": "localPosition.x", "keys": [[0, 0], [1, 1]]})";
    const std::vector<Case> cases = {
        {"Valid", R"({"curves": [)" + good + "]}", {}, 1},
        {"UnknownTransformProperty",
         R"({"curves": [{"property": "localPosition.w", "keys": [[0, 0]]}, )" + good + "]}",
         {"clip.json: curves[0]: unknown property 'localPosition.w' (a component property needs "
          "\"component\")"},
         1},
        {"KeysOutOfOrder",
         R"({"curves": [)" + good + R"(, {"property": "localScale.x", "keys": [[0, 1], [0, 2]]}]})",
         {"clip.json: curves[1]: key 1: key times must increase"},
         1},
        {"KeyShape",
         R"({"curves": [{"property": "localScale.x", "keys": [[0, 1, 2]]}]})",
         {"clip.json: curves[0]: key 0: expected [time, value] or [time, value, inTangent, outTangent]"},
         0},
        {"BadTangent",
         R"({"curves": [{"property": "localScale.x", "keys": [[0, 1, "up", 0]]}]})",
         {"clip.json: curves[0]: key 0: a tangent is a number or \"inf\""},
         0},
        {"NoKeys",
         R"({"curves": [{"property": "localScale.x", "keys": []}]})",
         {"clip.json: curves[0]: a curve needs a non-empty list of \"keys\""},
         0},
        {"NoProperty",
         R"({"curves": [{"path": "A", "keys": [[0, 1]]}]})",
         {"clip.json: curves[0]: a curve needs a \"property\""},
         0},
        {"PathNotText",
         R"({"curves": [{"path": 3, "property": "active", "keys": [[0, 1]]}]})",
         {"clip.json: curves[0]: \"path\" must be a string"},
         0},
        {"UnknownTangentMode",
         R"({"curves": [{"property": "active", "tangents": "cubic", "keys": [[0, 1]]}]})",
         {"clip.json: curves[0]: \"tangents\" must be \"linear\", \"smooth\" or \"constant\""},
         0},
        {"UnknownCurveMember",
         R"({"curves": [{"property": "active", "key": [[0, 1]]}]})",
         {"clip.json: curves[0]: unknown member 'key' of a curve"},
         0},
        {"SecondCurveForAProperty",
         R"({"curves": [)" + good + ", " + good + "]}",
         {"clip.json: curves[1]: a second curve for path '' property 'localPosition.x'"},
         1},
        {"CurvesNotAList",
         R"({"curves": {"property": "active"}})",
         {"clip.json: \"curves\" must be a list"},
         0},
        {"WrapModeName",
         R"({"wrapMode": "Bounce", "curves": [)" + good + "]}",
         {"clip.json: \"wrapMode\" must be \"Once\", \"Loop\", \"PingPong\" or \"ClampForever\""},
         1},
        {"NegativeLength",
         R"({"length": -1, "curves": [)" + good + "]}",
         {"clip.json: \"length\" must be a number of seconds, 0 or more"},
         1},
        {"UnknownMember",
         R"({"loop": true, "curves": [)" + good + "]}",
         {"clip.json: unknown member 'loop' of an animation clip"},
         1},
        {"EventWithoutFunction",
         R"({"curves": [)" + good + R"(], "events": [{"time": 1}]})",
         {"clip.json: events[0]: an event is {\"time\": seconds, \"function\": name, \"parameter\": text}"},
         1},
    };
    for (const Case& c : cases) {
        // A new capture and context for each case keep the messages of one from showing up in the
        // next.
        testing_support::LogCapture log;
        engine::LoadContext ctx("clip.json", nullptr);
        auto clip = FromText(c.json, ctx);
        // A clip is expected even where no curve survives; only the parts at fault are dropped.
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(ctx.messages(), c.errors) << c.name;
        // The same messages must reach both the context, for the caller, and the error log.
        EXPECT_EQ(log.Messages(LogType::Error), c.errors) << c.name;
        EXPECT_EQ(clip->curves().size(), c.curvesKept) << c.name;
    }
}

TEST(AnimationClipTest, LoadFailuresGiveNothing) {
    TempDir dir;
    // This text breaks off inside a list and cannot be parsed, while the next one is valid JSON of
    // the wrong kind; the two take different error paths.
    dir.Write("Anim/Broken.anim.json", "{\"curves\": [");
    dir.Write("Anim/List.anim.json", "[1, 2]");
    engine::AssetDatabase db(dir.path());
    testing_support::LogCapture log;
    EXPECT_FALSE(AnimationClip::Load(db, "Anim/Missing"));
    // The repeated request fails again but logs nothing new, so the five loads below and above
    // leave four errors.
    EXPECT_FALSE(AnimationClip::Load(db, "Anim/Missing"));
    EXPECT_FALSE(AnimationClip::Load(db, "Anim/Broken"));
    EXPECT_FALSE(AnimationClip::Load(db, "Anim/List"));
    // A name that climbs out of the asset root is reported like a missing asset.
    EXPECT_FALSE(AnimationClip::Load(db, "../Anim/Slide"));
    const auto errors = log.Messages(LogType::Error);
    // The count has to hold before the entries are indexed, hence an assertion that ends the test.
    ASSERT_EQ(errors.size(), 4u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0], "missing asset 'Anim/Missing' (AnimationClip) under " + dir.path().string());
    // Only the file name is looked for, so the test does not depend on the exact wording of the
    // parse error.
    EXPECT_NE(errors[1].find("Broken.anim.json"), std::string::npos) << errors[1];
    EXPECT_EQ(errors[2],
              (dir.path() / "Anim/List.anim.json").string() + ": an animation clip is a JSON object");
    EXPECT_EQ(errors[3], "missing asset '../Anim/Slide' (AnimationClip) under " + dir.path().string());
}

TEST(AnimationClipTest, SetCurveReplacesRemovesAndRefusesUnknownProperties) {
    AnimationClip clip("Wobble");
    // Revisions are compared only for being different, so the test does not fix how far an edit
    // moves them.
    const auto r0 = clip.revision();
    EXPECT_TRUE(clip.SetCurve("", "", "localScale.y", AnimationCurve::Linear(0, 1, 1, 2)));
    EXPECT_TRUE(clip.SetCurve("Arm", "AnimProbe", "fill", AnimationCurve::Linear(0, 0, 2, 1)));
    // Naming "Transform" addresses the same curve as an empty component, so this call replaces the
    // first curve and the count stays at two.
    EXPECT_TRUE(clip.SetCurve("", "Transform", "localScale.y", AnimationCurve::Linear(0, 5, 1, 5)));
    ASSERT_EQ(clip.curves().size(), 2u);
    EXPECT_EQ(clip.curves()[0].component, "") << "Transform names the transform";
    // The replacement is flat at 5; the first curve, running from 1 to 2, would have given 1.5
    // here.
    EXPECT_FLOAT_EQ(clip.curves()[0].curve.Evaluate(0.5f), 5.0f) << "the second curve replaced the first";
    // The curve on "Arm" ends at 2 and the other at 1, so the later end gives the length.
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);
    EXPECT_NE(clip.revision(), r0);

    // Capture starts here, so the exact list below holds just the messages of the two refused
    // calls.
    testing_support::LogCapture log;
    EXPECT_FALSE(clip.SetCurve("", "", "position.x", AnimationCurve::Linear(0, 0, 1, 1)));
    // A component type alone is not enough: an empty property name is refused too.
    EXPECT_FALSE(clip.SetCurve("", "AnimProbe", "", AnimationCurve::Linear(0, 0, 1, 1)));
    EXPECT_EQ(
        log.Messages(LogType::Error),
        (std::vector<std::string>{
            "animation clip 'Wobble': unknown property 'position.x' (a component property needs a component "
            "type)",
            "animation clip 'Wobble': unknown property '' (a component property needs a component type)"}));
    const auto r1 = clip.revision();
    // Setting a curve without keys removes the stored one; this counts as success and changes the
    // revision.
    EXPECT_TRUE(clip.SetCurve("Arm", "AnimProbe", "fill", AnimationCurve()));
    ASSERT_EQ(clip.curves().size(), 1u);
    EXPECT_EQ(clip.curves()[0].property, "localScale.y");
    EXPECT_NE(clip.revision(), r1);
}

TEST(AnimationClipTest, EventsBetweenFollowThePlaybackPasses) {
    AnimationClip clip("Bells");
    // This curve makes the clip one second long, so loops end, and back-and-forth playback turns,
    // at each whole second.
    clip.SetCurve("", "", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
    // Events are added out of time order on purpose, to show that the clip sorts them.
    clip.AddEvent({1.0f, "c", ""});
    clip.AddEvent({0.0f, "a", ""});
    clip.AddEvent({0.5f, "b", ""});
    ASSERT_EQ(clip.events()[0].function, "a") << "kept in time order";

    struct Case {
        WrapMode mode;
        double from, to;
        // The range leaves out its start and takes in its end, unless this flag includes the start
        // as well. From 0.5 to 1.0 without it, b at 0.5 is left out and c at 1.0 is passed.
        bool includeFrom;
        std::string expected;
    };
    // Times run on past the clip's end. Looping from 0.4 to 2.6 meets b at 0.5, a and c at 1, b at
    // 1.5, a and c at 2, and b at 2.5. The modes that do not repeat pass c once however far the
    // range goes, and a range running backwards passes nothing.
    const Case cases[] = {
        {WrapMode::Once, 0.0, 0.6, true, "ab"},
        {WrapMode::Once, 0.0, 0.6, false, "b"},
        {WrapMode::Once, 0.5, 1.0, false, "c"},
        {WrapMode::Once, 0.9, 2.0, false, "c"},
        {WrapMode::Once, 1.0, 2.0, false, ""},
        {WrapMode::ClampForever, 0.4, 5.0, false, "bc"},
        // Each loop passes every event again; at a loop's end its last and the next one's first meet.
        {WrapMode::Loop, 0.4, 2.6, false, "bacbacb"},
        {WrapMode::Loop, 0.0, 0.016, true, "a"},
        {WrapMode::Loop, 0.6, 0.7, false, ""},
        // Back and forth: b on the way out and on the way back, c once at the turn, a at each return.
        {WrapMode::PingPong, 0.4, 2.1, false, "bcba"},
        {WrapMode::PingPong, 2.4, 3.6, false, "bcb"},
        {WrapMode::Loop, 2.0, 1.0, false, ""},
    };
    for (const Case& c : cases) {
        std::vector<const engine::AnimationEvent*> passed;
        clip.EventsBetween(c.from, c.to, c.includeFrom, c.mode, passed);
        std::string got;
        // Joining the one-letter names puts order and repeats into a single comparison.
        for (const auto* e : passed) got += e->function;
        EXPECT_EQ(got, c.expected) << engine::WrapModeName(c.mode) << " " << c.from << ".." << c.to;
    }
}

}  // namespace
