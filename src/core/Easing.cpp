/*
 * Computes easing curves as plain functions of a progress value k and hands them out through a
 * table. Easing::interpolation turns the enum value into a table index and returns the function
 * pointer, which the caller then applies to k. The InOut curves double k and join two half-size
 * pieces at k = 0.5. No state is kept, and k is not clamped, so callers keep it within 0..1.
 */
#include "core/Easing.h"

#include <array>
#include <cmath>
#include <numbers>

namespace rv {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
// kBack times 1.525, which keeps the overshoot visible when each half of the curve is drawn at
// half size.
constexpr float kBackInOut = 2.5949095f;
constexpr float kElasticPeriod = 0.4f;
constexpr float kBounce = 7.5625f;
constexpr float kBounceStep = 2.75f;

float Linear(float k) {
    return k;
}

float QuadraticIn(float k) {
    return k * k;
}
float QuadraticOut(float k) {
    return k * (2.0f - k);
}
float QuadraticInOut(float k) {
    k *= 2.0f;
    if (k < 1.0f) return 0.5f * k * k;
    // The second half is a mirrored parabola: k = 0.75 doubles to 1.5, becomes 0.5 here and gives
    // 0.875.
    k -= 1.0f;
    return -0.5f * (k * (k - 2.0f) - 1.0f);
}

float CubicIn(float k) {
    return k * k * k;
}
float CubicOut(float k) {
    k -= 1.0f;
    return k * k * k + 1.0f;
}
float CubicInOut(float k) {
    k *= 2.0f;
    if (k < 1.0f) return 0.5f * k * k * k;
    k -= 2.0f;
    return 0.5f * (k * k * k + 2.0f);
}

float QuarticIn(float k) {
    return k * k * k * k;
}
float QuarticOut(float k) {
    k -= 1.0f;
    return 1.0f - k * k * k * k;
}
float QuarticInOut(float k) {
    k *= 2.0f;
    if (k < 1.0f) return 0.5f * k * k * k * k;
    k -= 2.0f;
    return -0.5f * (k * k * k * k - 2.0f);
}

float SinusoidalIn(float k) {
    return 1.0f - std::cos(k * kPi / 2.0f);
}
float SinusoidalOut(float k) {
    return std::sin(k * kPi / 2.0f);
}
float SinusoidalInOut(float k) {
    return 0.5f * (1.0f - std::cos(kPi * k));
}

float ExponentialIn(float k) {
    // The power alone would give 1/1024 at k = 0, so the start is pinned to an exact 0.
    return k == 0.0f ? 0.0f : std::pow(1024.0f, k - 1.0f);
}
float ExponentialOut(float k) {
    return k == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * k);
}
float ExponentialInOut(float k) {
    if (k == 0.0f) return 0.0f;
    if (k == 1.0f) return 1.0f;
    k *= 2.0f;
    if (k < 1.0f) return 0.5f * std::pow(1024.0f, k - 1.0f);
    return 0.5f * (-std::pow(2.0f, -10.0f * (k - 1.0f)) + 2.0f);
}

float CircularIn(float k) {
    // Beyond k = 1 the root's argument turns negative and the result is NaN.
    return 1.0f - std::sqrt(1.0f - k * k);
}
float CircularOut(float k) {
    k -= 1.0f;
    return std::sqrt(1.0f - k * k);
}
float CircularInOut(float k) {
    k *= 2.0f;
    if (k < 1.0f) return -0.5f * (std::sqrt(1.0f - k * k) - 1.0f);
    k -= 2.0f;
    return 0.5f * (std::sqrt(1.0f - k * k) + 1.0f);
}

// Amplitude 1, so the phase shift is a quarter period.
float ElasticWave(float k) {
    // The shift is 0.1, so the wave is -1 at k = 0 and first crosses zero at k = 0.1.
    return std::sin((k - kElasticPeriod / 4.0f) * (2.0f * kPi) / kElasticPeriod);
}
float ElasticIn(float k) {
    // Without this test the curve would start at -1/1024 instead of 0.
    if (k == 0.0f) return 0.0f;
    if (k == 1.0f) return 1.0f;
    k -= 1.0f;
    return -(std::pow(2.0f, 10.0f * k) * ElasticWave(k));
}
float ElasticOut(float k) {
    if (k == 0.0f) return 0.0f;
    if (k == 1.0f) return 1.0f;
    return std::pow(2.0f, -10.0f * k) * ElasticWave(k) + 1.0f;
}
float ElasticInOut(float k) {
    if (k == 0.0f) return 0.0f;
    if (k == 1.0f) return 1.0f;
    // Maps k to -1..1 so both halves meet at 0, where the wave is -1 and either formula gives 0.5.
    k = k * 2.0f - 1.0f;
    if (k < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * k) * ElasticWave(k);
    return std::pow(2.0f, -10.0f * k) * ElasticWave(k) * 0.5f + 1.0f;
}

float BackIn(float k) {
    // The bracket is negative while k is below about 0.63, which pulls the curve under 0 before it
    // rises.
    return k * k * ((kBack + 1.0f) * k - kBack);
}
float BackOut(float k) {
    k -= 1.0f;
    return k * k * ((kBack + 1.0f) * k + kBack) + 1.0f;
}
float BackInOut(float k) {
    k *= 2.0f;
    if (k < 1.0f) return 0.5f * (k * k * ((kBackInOut + 1.0f) * k - kBackInOut));
    k -= 2.0f;
    return 0.5f * (k * k * ((kBackInOut + 1.0f) * k + kBackInOut) + 2.0f);
}

// Four parabolas with one steepness, each shifted to its own lowest point. They meet at height 1:
// at k = 2/2.75 the second gives 7.5625 * (0.5/2.75)^2 + 0.75 = 1.
float BounceOut(float k) {
    if (k < 1.0f / kBounceStep) return kBounce * k * k;
    if (k < 2.0f / kBounceStep) {
        k -= 1.5f / kBounceStep;
        return kBounce * k * k + 0.75f;
    }
    if (k < 2.5f / kBounceStep) {
        k -= 2.25f / kBounceStep;
        return kBounce * k * k + 0.9375f;
    }
    k -= 2.625f / kBounceStep;
    return kBounce * k * k + 0.984375f;
}
float BounceIn(float k) {
    return 1.0f - BounceOut(1.0f - k);
}
float BounceInOut(float k) {
    if (k < 0.5f) return BounceIn(k * 2.0f) * 0.5f;
    return BounceOut(k * 2.0f - 1.0f) * 0.5f + 0.5f;
}

// Indexed by type + 1.
constexpr std::array<Easing::Curve, Easing::kCurveCount> kCurves = {
    Linear,          QuadraticIn,   QuadraticOut,   QuadraticInOut,   CubicIn,      CubicOut,
    CubicInOut,      QuarticIn,     QuarticOut,     QuarticInOut,     SinusoidalIn, SinusoidalOut,
    SinusoidalInOut, ExponentialIn, ExponentialOut, ExponentialInOut, CircularIn,   CircularOut,
    CircularInOut,   ElasticIn,     ElasticOut,     ElasticInOut,     BackIn,       BackOut,
    BackInOut,       BounceIn,      BounceOut,      BounceInOut,
};

}  // namespace

Easing::Curve Easing::interpolation(Type type) {
    // Linear is -1 and lands on slot 0, so the table must keep the order of the enum.
    const int i = static_cast<int>(type) + 1;
    return i >= 0 && i < kCurveCount ? kCurves[static_cast<std::size_t>(i)] : Linear;
}

}  // namespace rv
