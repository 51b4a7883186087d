#pragma once

namespace rv {

// Easing curves f(t) on 0..1, from f(0) = 0 to f(1) = 1 (Back and Elastic overshoot in between).
class Easing {
public:
    enum class Type {
        Linear = -1,
        QuadraticIn = 0,
        QuadraticOut = 1,
        QuadraticInOut = 2,
        CubicIn = 3,
        CubicOut = 4,
        CubicInOut = 5,
        QuarticIn = 6,
        QuarticOut = 7,
        QuarticInOut = 8,
        SinusoidalIn = 9,
        SinusoidalOut = 10,
        SinusoidalInOut = 11,
        ExponentialIn = 12,
        ExponentialOut = 13,
        ExponentialInOut = 14,
        CircularIn = 15,
        CircularOut = 16,
        CircularInOut = 17,
        ElasticIn = 18,
        ElasticOut = 19,
        ElasticInOut = 20,
        BackIn = 21,
        BackOut = 22,
        BackInOut = 23,
        BounceIn = 24,
        BounceOut = 25,
        BounceInOut = 26,
    };
    static constexpr int kCurveCount = 28;

    using Curve = float (*)(float);
    // The curve of a type; Linear for a value outside the list.
    static Curve interpolation(Type type);
    static float Interpolate(Type type, float t) { return interpolation(type)(t); }
};

}  // namespace rv
