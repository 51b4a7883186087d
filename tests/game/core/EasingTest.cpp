/*
 * Checks the easing curves in two ways: against values worked out by hand, and against relations
 * that hold between curves of one family. The relation tests find related curves by arithmetic on
 * the enum's numbers, so they depend on the order In, Out, InOut within each family. Types outside
 * the known range are expected to behave as linear.
 */
#include "core/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace rv {
namespace {

using Type = Easing::Type;

constexpr float kTolerance = 1e-5f;

// Labels a failure with the enumerator's number, since C++ does not turn an enumerator into its
// name by itself.
std::string Name(Type t) {
    return std::to_string(static_cast<int>(t));
}

TEST(EasingTest, EveryCurveRunsFromZeroToOne) {
    // The numbering starts at -1, so the last valid value is kCurveCount - 2 and the loop makes
    // kCurveCount passes.
    for (int i = -1; i < Easing::kCurveCount - 1; ++i) {
        const auto t = static_cast<Type>(i);
        EXPECT_NEAR(Easing::Interpolate(t, 0.0f), 0.0f, kTolerance) << Name(t);
        EXPECT_NEAR(Easing::Interpolate(t, 1.0f), 1.0f, kTolerance) << Name(t);
    }
}

TEST(EasingTest, KnownValues) {
    struct Case {
        Type type;
        float t;
        float expected;
    };
    // Inputs are chosen so that the result has a short closed form: CircularIn at 0.6 is 1 -
    // sqrt(1 - 0.36) = 0.2, and ElasticOut at 0.2 sits on a sine peak, giving 1 + 2^-2 = 1.25.
    // Results may leave 0..1, as BackIn does at 0.5 with about -0.088. The four BounceOut inputs
    // fall one into each piece between the breakpoints.
    const Case cases[] = {
        {Type::Linear, 0.3f, 0.3f},
        {Type::QuadraticIn, 0.5f, 0.25f},
        {Type::QuadraticOut, 0.5f, 0.75f},
        {Type::QuadraticInOut, 0.25f, 0.125f},
        {Type::CubicIn, 0.5f, 0.125f},
        {Type::CubicOut, 0.5f, 0.875f},
        {Type::CubicInOut, 0.75f, 0.9375f},
        {Type::QuarticIn, 0.5f, 0.0625f},
        {Type::QuarticOut, 0.5f, 0.9375f},
        {Type::QuarticInOut, 0.25f, 0.03125f},
        {Type::SinusoidalIn, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Type::SinusoidalOut, 0.5f, std::sqrt(0.5f)},
        {Type::SinusoidalInOut, 0.25f, 0.5f * (1.0f - std::sqrt(0.5f))},
        {Type::ExponentialIn, 0.5f, 0.03125f},
        {Type::ExponentialOut, 0.5f, 0.96875f},
        {Type::ExponentialInOut, 0.25f, 0.015625f},
        {Type::CircularIn, 0.6f, 0.2f},
        {Type::CircularOut, 0.5f, std::sqrt(0.75f)},
        {Type::CircularInOut, 0.25f, 0.5f * (1.0f - std::sqrt(0.75f))},
        // Period 0.4.
        {Type::ElasticOut, 0.25f, 1.0f + std::pow(2.0f, -2.5f) * std::sqrt(0.5f)},
        {Type::ElasticIn, 0.75f, -std::pow(2.0f, -2.5f) * std::sqrt(0.5f)},
        {Type::ElasticOut, 0.2f, 1.25f},
        // Overshoot 1.70158.
        {Type::BackIn, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Type::BackOut, 0.5f, 1.0f - 0.25f * (2.70158f * 0.5f - 1.70158f)},
        // Overshoot 2.5949095 for in-out.
        {Type::BackInOut, 0.25f, 0.5f * 0.25f * (3.5949095f * 0.5f - 2.5949095f)},
        // Factor 7.5625 and breakpoints 1/2.75, 2/2.75, 2.5/2.75.
        {Type::BounceOut, 0.2f, 7.5625f * 0.04f},
        {Type::BounceOut, 0.5f, 0.765625f},
        {Type::BounceOut, 0.8f, 7.5625f * (0.8f - 2.25f / 2.75f) * (0.8f - 2.25f / 2.75f) + 0.9375f},
        {Type::BounceOut, 0.95f, 7.5625f * (0.95f - 2.625f / 2.75f) * (0.95f - 2.625f / 2.75f) + 0.984375f},
        {Type::BounceIn, 0.5f, 0.234375f},
        {Type::BounceInOut, 0.75f, 0.5f + 0.5f * 0.765625f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Easing::Interpolate(c.type, c.t), c.expected, kTolerance)
            << Name(c.type) << " at " << c.t;
    }
}

// Each Out curve mirrors its In curve: out(t) = 1 - in(1 - t).
TEST(EasingTest, OutCurvesMirrorInCurves) {
    // A step of 3 goes from one In curve to the next; in + 1 is its Out curve and in + 2 its InOut
    // curve. A new enumerator placed inside a family would pair the wrong curves.
    for (int in = 0; in <= static_cast<int>(Type::BounceIn); in += 3) {
        const auto inType = static_cast<Type>(in);
        const auto outType = static_cast<Type>(in + 1);
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            EXPECT_NEAR(Easing::Interpolate(outType, t), 1.0f - Easing::Interpolate(inType, 1.0f - t), 1e-4f)
                << Name(inType) << " at " << t;
        }
    }
}

// In-out curves run the In curve at double speed over the first half and meet at one half.
TEST(EasingTest, InOutCurvesAreTheInCurveHalved) {
    for (int in = 0; in <= static_cast<int>(Type::BounceIn); in += 3) {
        const auto inType = static_cast<Type>(in);
        const auto inOutType = static_cast<Type>(in + 2);
        // Checked before the skip below, so the in-out curve with its own overshoot is still held
        // to the midpoint.
        EXPECT_NEAR(Easing::Interpolate(inOutType, 0.5f), 0.5f, kTolerance) << Name(inOutType);
        if (inType == Type::BackIn) continue;  // in-out has its own overshoot
        // The inputs stay under 0.5 so that 2 * t remains inside the In curve's 0..1 range.
        for (float t : {0.1f, 0.2f, 0.4f}) {
            EXPECT_NEAR(Easing::Interpolate(inOutType, t), 0.5f * Easing::Interpolate(inType, 2.0f * t),
                        1e-5f)
                << Name(inOutType) << " at " << t;
        }
    }
}

TEST(EasingTest, AnUnknownTypeIsLinear) {
    EXPECT_FLOAT_EQ(Easing::Interpolate(static_cast<Type>(27), 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Easing::Interpolate(static_cast<Type>(-2), 0.7f), 0.7f);
}

}  // namespace
}  // namespace rv
