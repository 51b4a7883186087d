/*
 * Gives game code static access to the engine's clocks without passing an engine around; only the
 * two setters change anything, and each filters its argument.
 */
#pragma once

#include <cstdint>

namespace engine {

// Frame and game clocks of the running engine.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static std::uint64_t frameCount();
    static bool inFixedTimeStep();
};

}  // namespace engine
