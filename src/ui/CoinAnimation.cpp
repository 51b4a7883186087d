#include "ui/CoinAnimation.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "core/GameRandom.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "platform/Common.h"

namespace rv {

RV_REGISTER_TYPE(CoinAnimation)

namespace {
// Steps of the fixed time step added up in floats: a sum within this of the duration has reached it.
constexpr float kReached = 1e-5f;

// A uniform random point inside the unit circle.
engine::Vector3 InsideUnitCircle() {
    const float radius = std::sqrt(GameRandom::Unit());
    const float angle = 2.0f * std::numbers::pi_v<float> * GameRandom::Unit();
    return {radius * std::cos(angle), radius * std::sin(angle), 0.0f};
}
}  // namespace

void CoinAnimation::Describe(engine::TypeBuilder<CoinAnimation>& b) {
    b.Field("Duration", &CoinAnimation::Duration).Field("CircleRange", &CoinAnimation::CircleRange);
}

void CoinAnimation::Play(engine::Vector3 startLocal, engine::Vector3 endLocal, std::function<void()> onEnd) {
    StopAllCoroutines();
    OnEnd = std::move(onEnd);
    // Every flight re-seeds the shared generator from the time since start-up.
    GameRandom::Seed(static_cast<std::uint64_t>(engine::Time::realtimeSinceStartup() * 100.0f));
    engine::Vector3 start = startLocal + InsideUnitCircle() * CircleRange;
    start.z = 0.0f;
    endLocal.z = 0.0f;
    transform().SetLocalPosition(start);
    StartCoroutine(Co_Fly(start, endLocal));
}

engine::Routine CoinAnimation::Co_Fly(engine::Vector3 start, engine::Vector3 end) {
    float elapsed = 0.0f;
    while (elapsed < Duration - kReached) {
        transform().SetLocalPosition(engine::Vector3::Lerp(start, end, elapsed / Duration));
        elapsed += engine::Time::fixedDeltaTime();
        co_await engine::NextFrame{};
    }
    Land(end);
}

void CoinAnimation::Land(engine::Vector3 end) {
    // The last blended frame stops one step short: the coin lands on the end itself.
    transform().SetLocalPosition(end);
    // One-shot: taken first, so a callback that starts a new flight keeps its own.
    std::function<void()> onEnd = std::move(OnEnd);
    OnEnd = nullptr;
    if (onEnd) onEnd();
    gameObject().world().Destroy(&gameObject());
    Common::PlaySoundEffect(kLandSound);
}

}  // namespace rv
