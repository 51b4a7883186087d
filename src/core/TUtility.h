#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

#include "core/WeightedPick.h"
#include "engine/math/Vector2.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace rv {

// Awards carry an integer weight for the weighted picks.
template <class Award>
concept WeightedAward = requires(const Award& a) {
    { a.Weight } -> std::convertible_to<int>;
};

// Small shared operations: button vibration, time texts, weighted picks, device and hit checks.
class TUtility {
public:
    // The impact feedback of that strength, when the player's vibration setting is on.
    static void Vibrate(int intensity);

    // Count-down texts of a number of seconds; every number but the day count has two digits at least.
    // "M:SS" with unlimited minutes.
    static std::string GetTimeLED_Min(int total);
    // "HH:MM:SS" with unlimited hours.
    static std::string GetTimeLED_Hour(int total);
    // Days, the day word, a blank and "HH:MM:SS".
    static std::string GetTimeLED_Day(int total);
    // From a day on, days and the day word; below, "HH:MM:SS".
    static std::string GetTimeLED_DayToHour(int total);
    // The key of the localized day word.
    static constexpr const char* kDayWordKey = "2087";
    // Now, in Unix seconds.
    static std::int64_t TimestampNow();

    // The weighted order of the awards (see WeightedPick::Order): its first position, first award,
    // every award, and its first `count` awards.
    template <WeightedAward Award>
    static int GetAwardIndexByWeight(const std::vector<Award>& awards) {
        auto order = WeightedPick::Order(Weights(awards));
        return order.empty() ? -1 : static_cast<int>(order.front());
    }
    template <WeightedAward Award>
    static const Award* GetAwardConfigByWeight(const std::vector<Award>& awards) {
        const int i = GetAwardIndexByWeight(awards);
        return i < 0 ? nullptr : &awards[static_cast<std::size_t>(i)];
    }
    template <WeightedAward Award>
    static std::vector<const Award*> GetSortAwardByWeight(const std::vector<Award>& awards) {
        std::vector<const Award*> out;
        for (std::size_t i : WeightedPick::Order(Weights(awards))) out.push_back(&awards[i]);
        return out;
    }
    // `count` beyond the number of awards gives every award (and is logged).
    template <WeightedAward Award>
    static std::vector<const Award*> GetRandomAwardByWeight(const std::vector<Award>& awards, int count) {
        std::vector<const Award*> out = GetSortAwardByWeight(awards);
        out.resize(ClampedCount(count, out.size()));
        return out;
    }
    // One award drawn with chances in proportion to the weights, never one in `ignore` (compared by
    // address). Null (and logged) when every award with a positive weight is ignored.
    template <WeightedAward Award>
    static const Award* GetRandomAwardByMulti(const std::vector<Award>& awards,
                                              const std::vector<const Award*>& ignore = {}) {
        std::vector<std::size_t> ignored;
        for (const Award* a : ignore) {
            if (a >= awards.data() && a < awards.data() + awards.size()) {
                ignored.push_back(static_cast<std::size_t>(a - awards.data()));
            }
        }
        auto i = WeightedPick::FromPool(Weights(awards), ignored);
        return i ? &awards[*i] : nullptr;
    }

    // Device types of notched phones.
    static bool IsIphoneXSeries();
    // A copy of the prefab "Particles/<pName>" under `parent` (a scene root when null), destroyed again
    // after the duration of its particle system. Null (and logged) when the prefab cannot be loaded.
    static engine::Object* CreatParticle(const std::string& pName, engine::Transform* parent);
    static constexpr const char* kParticleFolder = "Particles/";
    // Whether that pointer button is held over a collider on the layer named "UI", by a ray from the
    // main camera through the pointer. False without a main camera.
    static bool CheckMouseOnPointUI(int mouseButton);
    static constexpr const char* kUiLayerName = "UI";
    // Whether a hit between a body and another body counts: the other body's speed and the relative
    // speed both above the game's threshold, and, unless they move against each other, this body slower.
    static bool CheckDeadObjectSpeed(engine::Vector2 selfVelocity, engine::Vector2 targetVelocity,
                                     engine::Vector2 relativeVelocity);

private:
    template <class Award>
    static std::vector<int> Weights(const std::vector<Award>& awards) {
        std::vector<int> w;
        w.reserve(awards.size());
        for (const Award& a : awards) w.push_back(static_cast<int>(a.Weight));
        return w;
    }
    static std::size_t ClampedCount(int count, std::size_t size);
};

}  // namespace rv
