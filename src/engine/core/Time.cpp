/*
 * Forwards each clock query and setting to the TimeState of the engine that Engine::Get returns,
 * looked up afresh on every call, so nothing is cached here.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
TimeState& T() { return Engine::Get().time(); }
}  // namespace

float Time::deltaTime() { return T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // Zero and negative steps are ignored and the old value stays.
    if (seconds > 0) T().fixedDeltaTime = seconds;
}
// Narrowed to float: just past 131072 s neighbouring values lie 1/64 s apart, while timeAsDouble
// keeps finer steps.
float Time::time() { return static_cast<float>(T().time); }
double Time::timeAsDouble() { return T().time; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
std::uint64_t Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedTimeStep; }

}  // namespace engine
