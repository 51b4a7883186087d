/*
 * Keeps a coin counter in step with the coin total, holding one connection to the coin event
 * between enabling and disabling.
 */
#include "ui/PlayerInfoItem.h"

#include <optional>

#include "core/GameData.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "ui/PlayerInfoCurrency.h"

namespace rv {

RV_REGISTER_TYPE(PlayerInfoItem)

void PlayerInfoItem::Describe(engine::TypeBuilder<PlayerInfoItem>& b) {
    b.Field("Root_CoinAnime", &PlayerInfoItem::Root_CoinAnime).Field("Cur_Coin", &PlayerInfoItem::Cur_Coin);
}

void PlayerInfoItem::OnEnable() {
    PlayerInfoCurrency* counter = Cur_Coin.get();
    if (!counter) {
        engine::Debug::LogError("PlayerInfoItem: no coin counter (Cur_Coin)");
        return;
    }
    counter->Init(GameData::GetCoin());
    // Drops an earlier connection first, so a repeated enable does not leave two listeners.
    StopListening();
    // The listener holds a reference to the counter, not to this bar, and skips the update once
    // the counter is gone.
    coinConnection_ =
        GameData::OnCoinUpdate().Connect([coin = Cur_Coin](int num, std::optional<engine::Vector3> startPos) {
            if (PlayerInfoCurrency* c = coin.get()) c->UpdateNum(num, startPos);
        });
}

void PlayerInfoItem::OnDisable() {
    StopListening();
}

void PlayerInfoItem::OnDestroy() {
    StopListening();
}

void PlayerInfoItem::StopListening() {
    // Zero means not connected, so disabling and then destroying disconnects once.
    if (coinConnection_ == 0) return;
    GameData::OnCoinUpdate().Disconnect(coinConnection_);
    coinConnection_ = 0;
}

}  // namespace rv
