/*
 * Checks how a curve turns a time into a value, how its keys and tangents are edited, and how
 * times outside the keyed range are wrapped. Most checks are tables whose rows pair an input with
 * a literal result; one loop runs them and prints enough of the row to identify it on failure. The
 * rows share no state, since each brings its own curve, time or JSON value.
 */
#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/util/JsonUtil.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;
using TangentMode = AnimationCurve::TangentMode;

// As a tangent, infinity makes a step: the segment holds its left key's value until the right
// key's time.
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Sample {
    float time;
    float value;
};

struct CurveCase {
    std::string name;
    AnimationCurve curve;
    std::vector<Sample> samples;
};

// The mode works from neighbouring keys, so it is applied once the whole list is in the curve.
AnimationCurve WithTangents(std::vector<Keyframe> keys, TangentMode mode) {
    AnimationCurve c(std::move(keys));
    c.SetTangents(mode);
    return c;
}

// Keyframe takes time, value, in tangent and out tangent. Between keys the value is a cubic
// Hermite blend: ExplicitTangents at 0.5 gives 0.5 * 1 from the right key plus 0.125 * 2 from the
// left key's out tangent, 0.75. TangentsScaleWithDuration at 3 is halfway through 2 s, so it gives
// 0.125 * 2 * 1 plus -0.125 * 2 * -1, 0.5. Samples outside the keys expect the nearest end value,
// and an empty curve gives 0.
std::vector<CurveCase> CurveCases() {
    return {
        {"Linear",
         AnimationCurve::Linear(0, 0, 2, 10),
         {{-1, 0}, {0, 0}, {0.5f, 2.5f}, {1.7f, 8.5f}, {2, 10}, {3, 10}}},
        // Smoothstep: 3s^2 - 2s^3.
        {"EaseInOut",
         AnimationCurve::EaseInOut(0, 0, 1, 1),
         {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}}},
        {"EaseInOutOffset", AnimationCurve::EaseInOut(2, 4, 4, 0), {{2, 4}, {3, 2}, {3.5f, 0.625f}, {5, 0}}},
        {"Constant", AnimationCurve::Constant(0, 1, 3), {{-5, 3}, {0.5f, 3}, {7, 3}}},
        {"SingleKey", AnimationCurve({Keyframe(1, 7)}), {{0, 7}, {1, 7}, {9, 7}}},
        {"Empty", AnimationCurve(), {{0, 0}, {3, 0}}},
        // h10 and h11 carry the segment's duration: tangents are per second, not per segment.
        {"TangentsScaleWithDuration",
         AnimationCurve({Keyframe(2, 0, 0, 1), Keyframe(4, 0, -1, 0)}),
         {{3, 0.5f}}},
        {"ExplicitTangents", AnimationCurve({Keyframe(0, 0, 0, 2), Keyframe(1, 1, 0, 0)}), {{0.5f, 0.75f}}},
        {"Steps",
         WithTangents({{0, 1}, {1, 5}, {2, 2}}, TangentMode::Constant),
         {{0.999f, 1}, {1, 5}, {1.5f, 5}, {1.999f, 5}, {2, 2}}},
        // One infinite tangent on either side of a segment is enough for a step.
        {"StepFromOutTangent",
         AnimationCurve({Keyframe(0, 1, 0, kInf), Keyframe(1, 5)}),
         {{0.9f, 1}, {1, 5}}},
        {"StepFromInTangent", AnimationCurve({Keyframe(0, 1), Keyframe(1, 5, kInf, 0)}), {{0.9f, 1}}},
        {"LinearTangents",
         WithTangents({{0, 0}, {1, 10}, {3, 0}}, TangentMode::Linear),
         {{0.5f, 5}, {1, 10}, {2, 5}, {2.5f, 2.5f}}},
        // The middle key takes the slope between its neighbours (4 / 2); the ends are flat.
        {"SmoothTangents", WithTangents({{0, 0}, {1, 1}, {2, 4}}, TangentMode::Smooth), {{0.5f, 0.25f}}},
        {"KeysGivenOutOfOrder",
         AnimationCurve({Keyframe(1, 10, 10, 10), Keyframe(0, 0, 10, 10)}),
         {{0.3f, 3}}},
    };
}

TEST(AnimationCurveTest, EvaluatesKeysAndSegments) {
    for (const CurveCase& c : CurveCases()) {
        for (const Sample& s : c.samples) {
            EXPECT_NEAR(c.curve.Evaluate(s.time), s.value, 1e-5f) << c.name << " at t=" << s.time;
        }
    }
}

// AddKey returns the index where the key landed, so an earlier time gets 0 and moves the first key
// up. A taken time gives -1 and leaves the stored key alone: index 1 still holds 10, not 99.
TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndRefusesATakenTime) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey({2, 20}), 0);
    EXPECT_EQ(c.AddKey({0, 0}), 0);
    EXPECT_EQ(c.AddKey({1, 10}), 1);
    EXPECT_EQ(c.AddKey({1, 99}), -1);
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0], Keyframe(0, 0));
    EXPECT_EQ(c[1], Keyframe(1, 10));
    EXPECT_EQ(c[2], Keyframe(2, 20));
    EXPECT_EQ(c.startTime(), 0.0f);
    EXPECT_EQ(c.endTime(), 2.0f);
    c.RemoveKey(1);
    c.RemoveKey(7);  // out of range: nothing
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[1].time, 2.0f);
}

// The keys give slopes of 2 and -1. Linear puts the left slope on the in side and the right slope
// on the out side; Smooth gives the middle key the slope between its neighbours, (0 - 0) / 3 = 0.
TEST(AnimationCurveTest, SetTangentsFollowsNeighbours) {
    AnimationCurve c({Keyframe(0, 0), Keyframe(1, 2), Keyframe(3, 0)});
    c.SetTangents(1, TangentMode::Linear);
    EXPECT_FLOAT_EQ(c[1].inTangent, 2.0f);
    EXPECT_FLOAT_EQ(c[1].outTangent, -1.0f);
    c.SetTangents(0, TangentMode::Linear);  // no left neighbour: both sides take the right slope
    EXPECT_FLOAT_EQ(c[0].inTangent, 2.0f);
    EXPECT_FLOAT_EQ(c[0].outTangent, 2.0f);
    c.SetTangents(1, TangentMode::Smooth);
    EXPECT_FLOAT_EQ(c[1].inTangent, 0.0f);
    EXPECT_FLOAT_EQ(c[1].outTangent, 0.0f);
    // Smooth makes an end key flat instead of using the one slope it has, -1.
    c.SetTangents(2, TangentMode::Smooth);
    EXPECT_FLOAT_EQ(c[2].inTangent, 0.0f);
    c.SetTangents(2, TangentMode::Constant);
    EXPECT_TRUE(std::isinf(c[2].inTangent));
    EXPECT_TRUE(std::isinf(c[2].outTangent));
}

// The curve reads 1 + t over 0 to 1, so the value shows the wrapped time: Loop at 2.75 lands on
// 0.75 and gives 1.75. The pre mode acts only left of the first key and the post mode only right
// of the last, so a post Loop leaves -0.25 clamped to 1.0.
TEST(AnimationCurveTest, PreAndPostWrapModesRepeatTheKeyedRange) {
    struct Case {
        WrapMode pre, post;
        float time, value;
    };
    const Case cases[] = {
        {WrapMode::ClampForever, WrapMode::ClampForever, 1.25f, 2.0f},
        {WrapMode::ClampForever, WrapMode::Once, 1.25f, 2.0f},
        {WrapMode::ClampForever, WrapMode::Loop, 1.25f, 1.25f},
        {WrapMode::ClampForever, WrapMode::Loop, 2.75f, 1.75f},
        {WrapMode::ClampForever, WrapMode::PingPong, 1.25f, 1.75f},
        {WrapMode::ClampForever, WrapMode::PingPong, 2.25f, 1.25f},
        {WrapMode::ClampForever, WrapMode::Loop, -0.25f, 1.0f},
        {WrapMode::Loop, WrapMode::ClampForever, -0.25f, 1.75f},
        {WrapMode::PingPong, WrapMode::ClampForever, -0.25f, 1.25f},
    };
    for (const Case& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear(0, 1, 1, 2);
        curve.preWrapMode = c.pre;
        curve.postWrapMode = c.post;
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f)
            << engine::WrapModeName(c.pre) << "/" << engine::WrapModeName(c.post) << " at " << c.time;
    }
}

// PingPong has a period of twice the length: 3.0 with length 2 is 1 past the turn and maps to 2 -
// 1 = 1. Exactly at the end, Loop is already back at 0 while PingPong still stands at the end. A
// length of zero gives 0.
TEST(WrapModeTest, WrapTimeMapsUnwrappedTime) {
    struct Case {
        double t, length;
        WrapMode mode;
        double expected;
    };
    const Case cases[] = {
        {2.5, 1, WrapMode::Once, 1.0},         {2.5, 1, WrapMode::Default, 1.0},
        {2.5, 1, WrapMode::ClampForever, 1.0}, {-0.5, 1, WrapMode::Once, 0.0},
        {2.5, 1, WrapMode::Loop, 0.5},         {2.0, 1, WrapMode::Loop, 0.0},
        {-0.25, 1, WrapMode::Loop, 0.75},      {1.5, 1, WrapMode::PingPong, 0.5},
        {2.25, 1, WrapMode::PingPong, 0.25},   {1.0, 1, WrapMode::PingPong, 1.0},
        {3.0, 2, WrapMode::PingPong, 1.0},     {3.0, 0, WrapMode::Loop, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(engine::WrapTime(c.t, c.length, c.mode), c.expected, 1e-9)
            << engine::WrapModeName(c.mode) << " t=" << c.t << " length=" << c.length;
    }
}

TEST(WrapModeTest, ParsesNamesAndStoredNumbersOnly) {
    struct Case {
        const char* json;
        bool ok;
        WrapMode mode;
    };
    const Case cases[] = {
        {R"("Once")", true, WrapMode::Once},
        {R"("Loop")", true, WrapMode::Loop},
        {R"("PingPong")", true, WrapMode::PingPong},
        {R"("ClampForever")", true, WrapMode::ClampForever},
        {R"("Default")", true, WrapMode::Default},
        {"0", true, WrapMode::Default},
        {"1", true, WrapMode::Once},
        {"2", true, WrapMode::Loop},
        {"4", true, WrapMode::PingPong},
        {"8", true, WrapMode::ClampForever},
        {R"("loop")", false, {}},
        {"3", false, {}},
        {"2.5", false, {}},
        {"true", false, {}},
        {"null", false, {}},
    };
    for (const Case& c : cases) {
        engine::Json j = engine::Json::parse(c.json);
        WrapMode mode = WrapMode::Once;
        ASSERT_EQ(engine::ParseWrapMode(j, mode), c.ok) << c.json;
        // A refused row has no mode to compare; its {} only fills the field.
        if (c.ok) {
            EXPECT_EQ(mode, c.mode) << c.json;
        }
    }
}

}  // namespace
