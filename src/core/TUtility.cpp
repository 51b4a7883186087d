#include "core/TUtility.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/GameClock.h"
#include "core/GameData.h"
#include "core/GameSetting.h"
#include "core/LocalizationHook.h"
#include "engine/core/Debug.h"
#include "platform/ZephUtils.h"

namespace rv {

namespace {

constexpr int kMinute = 60;
constexpr int kHour = 3600;
constexpr int kDay = 86400;

std::string Two(int n) {
    std::string s = std::to_string(n);
    if (s.size() < 2) s.insert(0, 2 - s.size(), '0');
    return s;
}

std::string HoursMinutesSeconds(int total) {
    return Two(total / kHour) + ":" + Two(total % kHour / kMinute) + ":" + Two(total % kMinute);
}

}  // namespace

void TUtility::Vibrate(int intensity) {
    if (GameData::GetVibrate()) ZephUtils::PlayUIImpactFeedback(intensity);
}

// Negative totals count as 0 in every form: a count-down that has run out shows zeros.
std::string TUtility::GetTimeLED_Min(int total) {
    total = std::max(total, 0);
    return Two(total / kMinute) + ":" + Two(total % kMinute);
}

std::string TUtility::GetTimeLED_Hour(int total) {
    return HoursMinutesSeconds(std::max(total, 0));
}

std::string TUtility::GetTimeLED_Day(int total) {
    total = std::max(total, 0);
    return std::to_string(total / kDay) + LocalizationHook::GetString(kDayWordKey) + " " +
           HoursMinutesSeconds(total % kDay);
}

std::string TUtility::GetTimeLED_DayToHour(int total) {
    total = std::max(total, 0);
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
    return std::find(kNotched.begin(), kNotched.end(), type) != kNotched.end();
}

bool TUtility::CheckDeadObjectSpeed(engine::Vector2 selfVelocity, engine::Vector2 targetVelocity,
                                    engine::Vector2 relativeVelocity) {
    const float v = GameSetting::RelativeSpeedThredhold();
    const bool fastEnough = targetVelocity.Magnitude() > v && relativeVelocity.Magnitude() > v;
    if (engine::Vector2::Dot(selfVelocity, targetVelocity) < 0.0f) return fastEnough;
    return fastEnough && selfVelocity.Magnitude() < targetVelocity.Magnitude();
}

std::size_t TUtility::ClampedCount(int count, std::size_t size) {
    if (count < 0) return 0;
    if (static_cast<std::size_t>(count) > size) {
        engine::Debug::LogError("weighted pick: " + std::to_string(count) + " awards asked of " +
                                std::to_string(size) + "; giving all");
        return size;
    }
    return static_cast<std::size_t>(count);
}

}  // namespace rv
