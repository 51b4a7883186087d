#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}  // namespace engine

namespace rv {

class PlayerInfoCurrency;

// The player-info bar ("UI/Unit/PlayerInfo"). While active its coin counter follows the coin changes;
// on becoming active it first writes the current coins, so a bar that was hidden catches up at once.
// Serialized: "Root_CoinAnime", "Cur_Coin".
class PlayerInfoItem : public engine::Component {
    RV_COMPONENT(PlayerInfoItem, engine::Component)
public:
    engine::Ref<engine::Transform> Root_CoinAnime;
    engine::Ref<PlayerInfoCurrency> Cur_Coin;

    bool IsListening() const { return coinConnection_ != 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopListening();

    std::uint64_t coinConnection_ = 0;
};

}  // namespace rv
