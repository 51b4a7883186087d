#pragma once

#include <charconv>
#include <cstdint>

namespace engine {

// The clocks of one engine instance. The engine advances them; game code reads them through Time.
class TimeState {
public:
    double time = 0.0;               // scaled game time (the fixed time inside a fixed step)
    double frameTime = 0.0;          // scaled game time of the current frame
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint64_t frameCount = 0;
    std::uint64_t fixedStepCount = 0;
    bool inFixedTimeStep = false;
    int targetFrameRate = 60;

    // A duration given as a float, as the double it was written as: 0.1f is 0.1 s, not 0.10000000149 s,
    // so that a wait of 0.1 s ends in the frame at 0.1 s.
    static double Seconds(float seconds) {
        char text[32];
        auto end = std::to_chars(text, text + sizeof text, seconds).ptr;
        double value = seconds;
        std::from_chars(text, end, value);
        return value;
    }
};

}  // namespace engine
