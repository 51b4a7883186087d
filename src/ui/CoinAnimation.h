#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Routine;
}  // namespace engine

namespace rv {

// One flying coin of the counter's gain animation. It starts at a random point around the start and
// glides in its parent's local space onto the end, one fixed physics step of progress a frame; then it
// calls back, destroys itself and plays "Common:goldfly".
// Serialized: "Duration", "CircleRange".
class CoinAnimation : public engine::Component {
    RV_COMPONENT(CoinAnimation, engine::Component)
public:
    static constexpr const char* kLandSound = "Common:goldfly";

    static constexpr float kDefaultDuration = 0.5f;

    float Duration = kDefaultDuration;
    // Radius of the random scatter around the start, in the parent's local units.
    float CircleRange = 100.0f;
    // Runs once when the coin lands, before it is destroyed.
    std::function<void()> OnEnd;

    // Starts the flight; a flight already running is replaced.
    void Play(engine::Vector3 startLocal, engine::Vector3 endLocal, std::function<void()> onEnd);

private:
    engine::Routine Co_Fly(engine::Vector3 start, engine::Vector3 end);
    void Land(engine::Vector3 end);
};

}  // namespace rv
