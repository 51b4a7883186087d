/*
 * Animates a currency label from the number it shows to a new one and launches coins toward the
 * icon during a gain. UpdateNum is the animated entry and starts Co_Count; Init and the text-based
 * InitByName write at once through Show. Show is the one place that sets both shown_ and the
 * label, so a count that is interrupted resumes from the number on screen. Co_Count asks
 * CoinDuration whether coins can fly and calls SpawnCoin only after it has given a flight time.
 */
#include "ui/PlayerInfoCurrency.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/util/JsonUtil.h"
#include "ui/CoinAnimation.h"

namespace rv {

RV_REGISTER_TYPE(PlayerInfoCurrency)

namespace {
// Steps of the fixed time step counted in floats: a count that lands within this of a mark has reached it.
constexpr float kReached = 1e-5f;
}  // namespace

// A call by name arrives as text, so "Init" is bound to InitByName and its check rather than to
// Init(int).
void PlayerInfoCurrency::Describe(engine::TypeBuilder<PlayerInfoCurrency>& b) {
    b.Field("Obj_Anime", &PlayerInfoCurrency::Obj_Anime)
        .Field("Root_CoinAnime", &PlayerInfoCurrency::Root_CoinAnime)
        .Field("Label_Num", &PlayerInfoCurrency::Label_Num)
        .Field("Im_Icon", &PlayerInfoCurrency::Im_Icon)
        .Field("m_AnimeDuration", &PlayerInfoCurrency::m_AnimeDuration)
        .Method("Init", &PlayerInfoCurrency::InitByName);
}

void PlayerInfoCurrency::Init(int num) {
    Show(num);
}

// Accepts the text only if all of it is one int. "12a" stops before the end, an empty string or a
// leading space or plus fails, and a value beyond int is out of range; in each case the number
// shown stays as it was.
void PlayerInfoCurrency::InitByName(const std::string& num) {
    int value = 0;
    const char* end = num.data() + num.size();
    const auto [ptr, ec] = std::from_chars(num.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        engine::Debug::LogError("PlayerInfoCurrency.Init: '" + num + "' is not a whole number");
        return;
    }
    Init(value);
}

void PlayerInfoCurrency::UpdateNum(int num, std::optional<engine::Vector3> startPos) {
    if (!gameObject().activeInHierarchy()) {
        Show(num);
        return;
    }
    // The old count must stop first, or two routines would write the label in turn. shown_ keeps
    // the last number written, so the new count starts there without a jump.
    if (anime_.IsRunning()) StopCoroutine(anime_);
    // Without a duration there is nothing to count over.
    if (!(m_AnimeDuration > 0.0f)) {
        // The negated comparison also brings a NaN duration here, along with zero and negative
        // ones.
        Show(num);
        return;
    }
    anime_ = StartCoroutine(Co_Count(shown_, num, startPos));
}

void PlayerInfoCurrency::Show(int num) {
    shown_ = num;
    if (engine::Text* label = Label_Num.get()) label->text = std::to_string(num);
}

engine::Routine PlayerInfoCurrency::Co_Count(int from, int to, std::optional<engine::Vector3> startPos) {
    const bool coins = startPos.has_value() && from < to;
    // The template is looked up only for a gain with a start position, so other changes never log
    // a missing coin.
    const std::optional<float> coinDuration = coins ? CoinDuration() : std::nullopt;
    float remaining = m_AnimeDuration;
    float spawnTimer = 0.0f;
    while (remaining > kReached) {
        // Progress runs from 0 towards 1 as remaining shrinks: from 100 to 200 with half the
        // duration left, t is 0.5 and 150 is shown. Doubles hold every int exactly, which floats
        // do not above 2^24.
        const double t = 1.0 - static_cast<double>(remaining) / static_cast<double>(m_AnimeDuration);
        Show(static_cast<int>(std::lerp(static_cast<double>(from), static_cast<double>(to), t)));
        // With a 1 s count, 0.6 s flights and 0.02 s steps, coins start at 1.0, 0.9, 0.8 and 0.7 s
        // remaining. At 0.6 the tolerance keeps rounding error from letting a fifth one go.
        if (coinDuration && spawnTimer <= kReached && remaining > *coinDuration + kReached) {
            SpawnCoin(*startPos);
            spawnTimer = kCoinInterval;
        }
        const float step = engine::Time::fixedDeltaTime();
        remaining -= step;
        spawnTimer -= step;
        co_await engine::NextFrame{};
    }
    // The loop ends short of t = 1 and the cast truncates, so the exact target needs its own
    // write.
    Show(to);
}

void PlayerInfoCurrency::SpawnCoin(engine::Vector3 startWorld) {
    engine::Transform* root = Root_CoinAnime.get();
    engine::Image* icon = Im_Icon.get();
    if (!root || !icon) {
        engine::Debug::LogError("PlayerInfoCurrency: a flying coin needs Root_CoinAnime and Im_Icon");
        return;
    }
    // Obj_Anime is dereferenced unchecked because Co_Count gets here only with a flight time,
    // which CoinDuration returns only after finding the template.
    engine::Object* coin = engine::Prefab::Instantiate(*Obj_Anime, root);
    auto* flight = coin ? coin->GetComponent<CoinAnimation>() : nullptr;
    if (!flight) {
        engine::Debug::LogError("PlayerInfoCurrency: the flying coin '" + Obj_Anime->name() +
                                "' cannot be made");
        // An instance without the component would otherwise stay under the root with nothing to
        // move it.
        if (coin) coin->world().Destroy(coin);
        return;
    }
    // The coin is a child of root, so both world positions are converted to root's local space.
    flight->Play(root->InverseTransformPoint(startWorld),
                 root->InverseTransformPoint(icon->transform().position()), nullptr);
}

// Reads the flight time from the prefab's data, without making an instance. The first outcome is
// kept, failure included, so a later change of Obj_Anime is not noticed.
std::optional<float> PlayerInfoCurrency::CoinDuration() {
    if (coinLooked_) return coinDuration_;
    coinLooked_ = true;
    if (!Obj_Anime) {
        engine::Debug::LogError("PlayerInfoCurrency: no flying-coin template (Obj_Anime)");
        return std::nullopt;
    }
    const engine::Json& tree = Obj_Anime->tree();
    const auto components = tree.find("components");
    if (components != tree.end() && components->is_array()) {
        for (const engine::Json& c : *components) {
            if (!c.is_object() || c.value("type", std::string()) != CoinAnimation::StaticType().name)
                continue;
            const auto duration = c.find("Duration");
            // A component that stores no Duration flies for the class default.
            float seconds = CoinAnimation::kDefaultDuration;
            if (duration != c.end()) engine::JsonUtil::ToFloat(*duration, seconds);
            coinDuration_ = seconds;
            return coinDuration_;
        }
    }
    engine::Debug::LogError("PlayerInfoCurrency: the flying coin '" + Obj_Anime->name() +
                            "' has no CoinAnimation on its root");
    return std::nullopt;
}

}  // namespace rv
