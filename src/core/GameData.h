#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/GameClock.h"
#include "core/GameModeType.h"
#include "engine/core/Signal.h"
#include "engine/math/Vector3.h"

namespace rv {

// The player's small persistent values on the preference store: currencies, progress, login days,
// settings and consent flags, the A/B game mode and once-only analytics milestones. Every setter is
// written at once. Flags are stored as 1 and 0 and read as true only when 1.
class GameData {
public:
    // (new total, where the change came from)
    using CurrencyEvent = engine::Signal<int, std::optional<engine::Vector3>>;

    // The key of the level statistics' JSON text.
    static constexpr const char* kLevelDataKey = "LevelData";

    // The A/B feature version stored at first run, and the number made from it (1060): its digits
    // without the dots, right-padded with 0 to four. Its own value, not the application's version: a
    // player whose stored version differs counts as an old user.
    static constexpr const char* kABVersion = "1.0.6";
    static constexpr int DEFAULT_AB_VERSION() {
        int value = 0;
        int digits = 0;
        for (const char* c = kABVersion; *c; ++c) {
            if (*c == '.') continue;
            value = value * 10 + (*c - '0');
            ++digits;
        }
        for (; digits < 4; ++digits) value *= 10;
        return value;
    }

    // Currencies. No lower bound: buyers compare the balance with the price first.
    static void SetCoin(int num, std::optional<engine::Vector3> startPos = std::nullopt, bool isAdd = true);
    static int GetCoin();
    static void SetDiamond(int num, std::optional<engine::Vector3> startPos = std::nullopt,
                           bool isAdd = true);
    static int GetDiamond();
    static CurrencyEvent& OnCoinUpdate();
    static CurrencyEvent& OnDiamondUpdate();

    // Level progress.
    static int GetLevelIndex();
    // Stores only a higher index, then checks the level milestones.
    static void SetLevelIndex(int index);
    static int GetLevelLastPlay();
    static void SetLevelLastPlay(int index);
    static int GetLevelClearTimes();
    // true resets the counter, false adds one.
    static void SetLevelClearTimes(bool clear);
    static std::string GetLevelData();
    static void SetLevelData(std::string_view json);
    static void AddTotalPlayTimes();
    static int GetTotalPlayTimes();

    // Login days: called once at start-up.
    static void SetLogin();
    static GameClock::Date GetLoginDate();
    static int GetLoginDays();
    static void SetLoginAwardGet(bool got);
    static bool GetLoginAwardGet();
    // Adds one.
    static void SetLoginAwardIndex();
    static int GetLoginAwardIndex();

    // Settings and counters.
    static bool GetVibrate();
    static void SetVibrate(bool open);
    static std::string GetPlayerName();
    static void SetPlayerName(std::string_view name);
    static int GetDataVersion();
    // With a value stores it, without one adds one.
    static void SetDataVersion(std::optional<int> version = std::nullopt);
    static constexpr int kMaxOwnKey = 3;
    static void SetOwnKey(int num);
    static int GetOwnKey();
    static void SetTurntablePlayed(int played);
    static int GetTurntablePlayed();
    static void AddKRVBackgroundPlay(bool reset);
    static int GetKRVBackgroundPlay();

    // Privacy consent.
    static void SetGDPR_EUUser(int euUser);
    static int GetGDPR_EUUser();
    static void SetGDPR_Verify(bool verified);
    static bool GetGDPR_Verify();
    static void SetGDPR_Analytics(bool allowed);
    static bool GetGDPR_Analytics();
    static void SetGDPR_ADS(bool allowed);
    static bool GetGDPR_ADS();

    // The A/B game mode; held in memory for the run.
    static void InitABType(std::optional<GameModeType> forceSetType = std::nullopt);
    static void SetTestModeABType(GameModeType type);
    static void SetUserABTest(bool inTest);
    static bool GetUserABTest();
    static void SetABInitVersion();
    static std::string GetABInitVersion();
    static bool HadSetABVersionBefore();
    static GameModeType ABGameType();
    // Decimal text of DEFAULT_AB_VERSION + the mode ("1060" to "1063").
    static std::string Version_ABTest();

    // Analytics milestones: each stores its flag once and raises OnMilestone with its name.
    static void Track_Level_Achieved();
    static void TrackRetentionDay();
    static void CountInterstitialWatched();
    static void CountRewardedWatched();
    static void CountRewardedClicked();
    // Milestone events for the analytics forwarder.
    static engine::Signal<const std::string&>& OnMilestone();
};

}  // namespace rv
