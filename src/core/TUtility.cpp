/*
 * Gathers stateless helpers that join the game's settings and localized texts to the engine and
 * the device layer. The time texts share two formatting helpers and clamp their input before using
 * them. The hit check compares speeds with a tuning value, while particles and pointer checks work
 * on the running engine and its main camera. The weighted picks are templates in the header; only
 * their count check is here.
 */
#include "core/TUtility.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/GameClock.h"
#include "core/GameData.h"
#include "core/GameSetting.h"
#include "core/LocalizationHook.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Prefab.h"
#include "engine/view/Camera.h"
#include "platform/ZephUtils.h"

namespace rv {

namespace {

constexpr int kMinute = 60;
constexpr int kHour = 3600;
constexpr int kDay = 86400;

// Pads to two digits and never cuts: 7 gives "07", 123 stays "123". A negative number would keep
// its sign, so callers clamp first.
std::string Two(int n) {
    std::string s = std::to_string(n);
    if (s.size() < 2) s.insert(0, 2 - s.size(), '0');
    return s;
}

// 3725 gives "01:02:05"; hours do not wrap at a day, so 90000 gives "25:00:00".
std::string HoursMinutesSeconds(int total) {
    return Two(total / kHour) + ":" + Two(total % kHour / kMinute) + ":" + Two(total % kMinute);
}

}  // namespace

void TUtility::Vibrate(int intensity) {
    if (GameData::GetVibrate()) ZephUtils::PlayUIImpactFeedback(intensity);
}

// Negative totals count as 0 in every form: a count-down that has run out shows zeros.
std::string TUtility::GetTimeLED_Min(int total) {
    // 3725 seconds give "62:05", as minutes do not carry into hours.
    total = std::max(total, 0);
    return Two(total / kMinute) + ":" + Two(total % kMinute);
}

std::string TUtility::GetTimeLED_Hour(int total) {
    return HoursMinutesSeconds(std::max(total, 0));
}

std::string TUtility::GetTimeLED_Day(int total) {
    total = std::max(total, 0);
    // 90061 seconds are one day and 3661 seconds: "1", the day word, a blank and "01:01:01".
    return std::to_string(total / kDay) + LocalizationHook::GetString(kDayWordKey) + " " +
           HoursMinutesSeconds(total % kDay);
}

std::string TUtility::GetTimeLED_DayToHour(int total) {
    total = std::max(total, 0);
    // The switch falls exactly on a full day: 86399 still shows "23:59:59", while 86400 shows 1
    // and the day word. Hours beyond the full days are dropped.
    if (total >= kDay) return std::to_string(total / kDay) + LocalizationHook::GetString(kDayWordKey);
    return HoursMinutesSeconds(total);
}

std::int64_t TUtility::TimestampNow() {
    return GameClock::UnixSeconds();
}

bool TUtility::IsIphoneXSeries() {
    static constexpr std::array<std::string_view, 9> kNotched = {
        "iPhoneX",     "iPhoneXS",       "iPhoneXSMax", "iPhoneXR",      "iPhone11",
        "iPhone11Pro", "iPhone11ProMax", "iPhone12",    "iPhone12ProMax"};
    const std::string type = ZephUtils::GetDeviceType();
    // The whole string must match, case included, so a device type missing from the list counts as
    // not notched.
    return std::find(kNotched.begin(), kNotched.end(), type) != kNotched.end();
}

bool TUtility::CheckDeadObjectSpeed(engine::Vector2 selfVelocity, engine::Vector2 targetVelocity,
                                    engine::Vector2 relativeVelocity) {
    const float v = GameSetting::RelativeSpeedThredhold();
    const bool fastEnough = targetVelocity.Magnitude() > v && relativeVelocity.Magnitude() > v;
    // A negative dot product means the directions differ by more than 90 degrees. With threshold
    // 2, self (-6, 0), target (3, 0) and relative speed 9 count, although this body is faster. At
    // exactly 90 degrees, or with this body at rest, the product is 0 and the slower-body test
    // below applies.
    if (engine::Vector2::Dot(selfVelocity, targetVelocity) < 0.0f) return fastEnough;
    return fastEnough && selfVelocity.Magnitude() < targetVelocity.Magnitude();
}

engine::Object* TUtility::CreatParticle(const std::string& pName, engine::Transform* parent) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    const std::string asset = kParticleFolder + pName;
    std::shared_ptr<engine::Prefab> prefab = engine::Prefab::Load(e->assets(), asset);
    if (!prefab) {
        engine::Debug::LogError("particle '" + asset + "' not found");
        return nullptr;
    }
    engine::Object* particle = engine::Prefab::Instantiate(*prefab, parent);
    if (!particle) {
        engine::Debug::LogError("particle '" + asset + "' could not be made");
        return nullptr;
    }
    if (auto* system = particle->GetComponentInChildren<engine::ParticleSystem>(true)) {
        // The delay is read once, here. Callers must not use the returned pointer after it has
        // passed, because the object is destroyed then.
        e->world().Destroy(particle, system->duration);
    } else {
        // Without a particle system there is no duration to go by, so no removal is scheduled and
        // the copy stays until something else destroys it.
        engine::Debug::LogWarning("particle '" + asset + "' has no particle system; it is kept");
    }
    return particle;
}

bool TUtility::CheckMouseOnPointUI(int mouseButton) {
    // Tested first, so no ray is cast while the button is up.
    if (!engine::Input::GetMouseButton(mouseButton)) return false;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Vector2 pointer = engine::Input::mousePosition();
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3{pointer.x, pointer.y, 0.0f});
    engine::RaycastHit hit;
    return engine::Physics::Raycast(ray.origin, ray.direction, hit, engine::Physics::kInfinity,
                                    engine::LayerMask::GetMask({kUiLayerName}));
}

std::size_t TUtility::ClampedCount(int count, std::size_t size) {
    // Must come before the cast below: -1 as size_t would be a huge number and would give every
    // award instead of none.
    if (count < 0) return 0;
    if (static_cast<std::size_t>(count) > size) {
        engine::Debug::LogError("weighted pick: " + std::to_string(count) + " awards asked of " +
                                std::to_string(size) + "; giving all");
        return size;
    }
    return static_cast<std::size_t>(count);
}

}  // namespace rv
