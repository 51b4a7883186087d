/*
 * Numbers the interstitial placements from 1 to 13 and maps each to text spelled like its
 * enumerator.
 */
#pragma once

#include <string_view>

namespace rv {

// Interstitial placements.
enum class EInterstitialType {
    // Numbering starts at 1, so a value-initialised variable (0) matches no placement.
    GameWin = 1,
    GameFail = 2,
    GamePlayReplay = 3,
    GameWinReplay = 4,
    GameWinMain = 5,
    GameWinContinue = 6,
    GameFailGiveUp = 7,
    GameFailMain = 8,
    GameWinNewSkinGiveUp = 9,
    GameWinRoomRandomGiveUp = 10,
    GameWinRoomUpgradeGiveUp = 11,
    RoomVisitorClose = 12,
    RoomMoneyGiveUp = 13,
};

// Without a default label, a compiler that warns about unhandled enumerators can point out a
// placement added above but not here. The views refer to string literals, so they stay valid for
// the whole run.
constexpr std::string_view ToString(EInterstitialType type) {
    switch (type) {
        case EInterstitialType::GameWin:
            return "GameWin";
        case EInterstitialType::GameFail:
            return "GameFail";
        case EInterstitialType::GamePlayReplay:
            return "GamePlayReplay";
        case EInterstitialType::GameWinReplay:
            return "GameWinReplay";
        case EInterstitialType::GameWinMain:
            return "GameWinMain";
        case EInterstitialType::GameWinContinue:
            return "GameWinContinue";
        case EInterstitialType::GameFailGiveUp:
            return "GameFailGiveUp";
        case EInterstitialType::GameFailMain:
            return "GameFailMain";
        case EInterstitialType::GameWinNewSkinGiveUp:
            return "GameWinNewSkinGiveUp";
        case EInterstitialType::GameWinRoomRandomGiveUp:
            return "GameWinRoomRandomGiveUp";
        case EInterstitialType::GameWinRoomUpgradeGiveUp:
            return "GameWinRoomUpgradeGiveUp";
        case EInterstitialType::RoomVisitorClose:
            return "RoomVisitorClose";
        case EInterstitialType::RoomMoneyGiveUp:
            return "RoomMoneyGiveUp";
    }
    // Reached for a number with no enumerator, such as 0 or a cast 14.
    return {};
}

}  // namespace rv
