#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class Image;
class Prefab;
class Text;
class Transform;
}  // namespace engine

namespace rv {

// A currency counter: the number as plain decimal text beside its icon. A change counts from the number
// shown to the new one over m_AnimeDuration, one fixed physics step of progress a frame; a gain that
// comes from a place on screen also sends a stream of flying coins from there onto the icon, one every
// 0.1 s while a coin still lands before the count ends. An inactive counter writes the number at once.
// Serialized: "Obj_Anime" (the flying-coin prefab, a CoinAnimation on its root), "Root_CoinAnime",
// "Label_Num", "Im_Icon", "m_AnimeDuration".
// Callable by name: "Init" (the number as decimal text).
class PlayerInfoCurrency : public engine::Component {
    RV_COMPONENT(PlayerInfoCurrency, engine::Component)
public:
    static constexpr float kCoinInterval = 0.1f;

    std::shared_ptr<engine::Prefab> Obj_Anime;
    engine::Ref<engine::Transform> Root_CoinAnime;
    engine::Ref<engine::Text> Label_Num;
    engine::Ref<engine::Image> Im_Icon;
    float m_AnimeDuration = 1.0f;

    // Writes the number.
    void Init(int num);
    // The coin-change listener: `startPos` is the world position the gain comes from, if any.
    void UpdateNum(int num, std::optional<engine::Vector3> startPos = std::nullopt);
    // The number last written.
    int ShownNum() const { return shown_; }
    bool IsCounting() const { return anime_.IsRunning(); }

private:
    void InitByName(const std::string& num);
    void Show(int num);
    engine::Routine Co_Count(int from, int to, std::optional<engine::Vector3> startPos);
    void SpawnCoin(engine::Vector3 startWorld);
    // The flight time of a coin of Obj_Anime; nothing without a usable template (logged once).
    std::optional<float> CoinDuration();

    int shown_ = 0;
    engine::RoutineHandle anime_;
    bool coinLooked_ = false;
    std::optional<float> coinDuration_;
};

}  // namespace rv
