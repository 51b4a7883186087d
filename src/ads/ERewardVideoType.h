/*
 * Numbers the rewarded-video placements from 1 to 15 and maps each to text spelled like its
 * enumerator.
 */
#pragma once

#include <string_view>

namespace rv {

// Rewarded-video placements; the member name is the reward's lock key.
enum class ERewardVideoType {
    GamePlaySkip = 1,
    GameOverSkip = 2,
    GamePlayHint = 3,
    GameOverHint = 4,
    VideoGetSkin = 5,
    LevelGetSkin = 6,
    ProgressGetSkin = 7,
    GameOverMoreCoin = 8,
    RoomRandom = 9,
    RoomUpgrade = 10,
    RoomVisitorGameOver = 11,
    RoomMoney = 12,
    RoomVideoGetItem = 13,
    RoomVisitorMain = 14,
    VideoGetPet = 15,
};

// The text comes from the case labels, not from the numbers, so renumbering a placement leaves its
// key alone, while editing a returned string changes the key. A new placement needs its own case
// here, or it gets the empty view below.
constexpr std::string_view ToString(ERewardVideoType type) {
    switch (type) {
        case ERewardVideoType::GamePlaySkip:
            return "GamePlaySkip";
        case ERewardVideoType::GameOverSkip:
            return "GameOverSkip";
        case ERewardVideoType::GamePlayHint:
            return "GamePlayHint";
        case ERewardVideoType::GameOverHint:
            return "GameOverHint";
        case ERewardVideoType::VideoGetSkin:
            return "VideoGetSkin";
        case ERewardVideoType::LevelGetSkin:
            return "LevelGetSkin";
        case ERewardVideoType::ProgressGetSkin:
            return "ProgressGetSkin";
        case ERewardVideoType::GameOverMoreCoin:
            return "GameOverMoreCoin";
        case ERewardVideoType::RoomRandom:
            return "RoomRandom";
        case ERewardVideoType::RoomUpgrade:
            return "RoomUpgrade";
        case ERewardVideoType::RoomVisitorGameOver:
            return "RoomVisitorGameOver";
        case ERewardVideoType::RoomMoney:
            return "RoomMoney";
        case ERewardVideoType::RoomVideoGetItem:
            return "RoomVideoGetItem";
        case ERewardVideoType::RoomVisitorMain:
            return "RoomVisitorMain";
        case ERewardVideoType::VideoGetPet:
            return "VideoGetPet";
    }
    // A value outside 1 to 15, such as a value-initialised 0, ends here with an empty view instead
    // of an error.
    return {};
}

}  // namespace rv
