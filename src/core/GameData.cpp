/*
 * Reads and writes a player's saved numbers, flags and texts through the preference store, while
 * the A/B mode lives in memory only. Values are read through StoredScalar with a default, and
 * counters grow through AddOne, which keeps them inside the int range. Currency changes raise an
 * event with the new total. Level, retention and advert counts end in Milestone, which sends a
 * name once and remembers it in the same store. SetLogin writes the first date that
 * TrackRetentionDay counts from. Until InitABType or SetTestModeABType runs, ABGameType gives the
 * default mode.
 */
#include "core/GameData.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/DeviceSplit.h"
#include "core/LocalizationHook.h"
#include "core/StoredScalar.h"
#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/trace/Trace.h"
#include "level/LevelSetting.h"
#include "platform/ZephUtils.h"

namespace rv {

namespace {

using engine::PlayerPrefs;

namespace key {
// These strings are the names under which values are already saved on a player's device, so
// changing one makes the old value unreachable and its getter falls back to the default. Milestone
// names are keys in the same store and must not collide with them.
constexpr const char* Coin = "Coin";
constexpr const char* Diamond = "Diamond";
constexpr const char* LevelIndex = "LevelIndex";
constexpr const char* LevelLastPlay = "LevelLastPlay";
constexpr const char* LevelClearTimes = "通关次数";
constexpr const char* LevelData = GameData::kLevelDataKey;
constexpr const char* FirstLoginDate = "FirstLoginDate";
constexpr const char* LoginDate = "LoginDate";
constexpr const char* LoginDays = "LoginDays";
constexpr const char* LoginAwardGet = "LoginAwardGET";
constexpr const char* LoginAwardIndex = "LoginAwardIndex";
constexpr const char* TotalPlayTimes = "TotalPlayTimes";
constexpr const char* PlayerName = "PlayerName";
constexpr const char* Vibrate = "Vibrate";
constexpr const char* OwnKey = "OwnKey";
constexpr const char* TurntablePlayed = "TurntablePlayed";
constexpr const char* DataVersion = "DataVersion";
constexpr const char* BackgroundPlay = "KRV_BackgroundPlay";
constexpr const char* WatchInterTimes = "WatchInterTimes";
constexpr const char* WatchVideoTimes = "WatchVideoTimes";
constexpr const char* ClickVideoTimes = "ClickVideoTimes";
constexpr const char* EUUser = "GDPR_EUUser";
constexpr const char* GdprVerify = "GDPR_Verify";
constexpr const char* GdprAnalytics = "GDPR_ANALYTICS";
constexpr const char* GdprAds = "GDPR_ADS";
constexpr const char* ABTest = "ABTest";
constexpr const char* ABInitVersion = "ABInitVersion";
constexpr const char* TrackingInstalled = "_KRV_INSTALL";
}  // namespace key

// Must stay a text that ParseDateText accepts and equal to a default Date, because GetLoginDate
// returns the latter for unreadable text and both have to mean "never logged in".
constexpr const char* kEpochDate = "1970-1-1";
constexpr const char* kChinesePlayerName = "玩家";
constexpr const char* kPlayerName = "Player";

// In-memory run state.
GameModeType g_abGameType = GameModeType::Mode_Default;

// Callers do the sum in 64 bits first; adding in int would overflow before the clamp could act.
int Clamped(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}
// A counter at INT_MAX stays there instead of wrapping to a negative number.
void AddOne(const char* k) {
    PlayerPrefs::SetInt(k, Clamped(std::int64_t{StoredScalar::Int(k, 0)} + 1));
}
// Only an exact 1 is true, so a stored 2 or -1 reads as false. The default is the raw integer, 1
// for a switch that starts on.
bool Flag(const char* k, int defaultValue) {
    return StoredScalar::Int(k, defaultValue) == 1;
}
void SetFlag(const char* k, bool on) {
    PlayerPrefs::SetInt(k, on ? 1 : 0);
}

// Stores 1 under `name` and sends the event of that name, once.
void Milestone(const char* name) {
    // The flag is written before the event goes out, so a listener that leads back here with the
    // same name finds it set and nothing is sent twice.
    if (StoredScalar::Int(name, 0) != 0) return;
    PlayerPrefs::SetInt(name, 1);
    GameData::OnMilestone().Raise(std::string(name));
}

// With isAdd the amount is added to the stored balance, and a negative one spends; otherwise num
// replaces the balance. A balance of 2147483600 plus 100 is stored as 2147483647. The store is
// written before the event, so a listener that reads the balance sees the same total it is handed.
void SetCurrency(const char* k, GameData::CurrencyEvent& event, int num,
                 std::optional<engine::Vector3> startPos, bool isAdd) {
    const int value = isAdd ? Clamped(std::int64_t{StoredScalar::Int(k, 0)} + num) : num;
    PlayerPrefs::SetInt(k, value);
    event.Raise(value, startPos);
}

// Compares with >= rather than ==, so a counter already past a threshold still sends a milestone
// that was not stored yet; Milestone drops the repeats. With 10 and 25, the tenth call sends the
// first name and the twenty-fifth the second.
void CountAdvert(const char* counter, int first, const char* firstMilestone, int second,
                 const char* secondMilestone) {
    AddOne(counter);
    const int n = StoredScalar::Int(counter, 0);
    if (n >= first) Milestone(firstMilestone);
    if (n >= second) Milestone(secondMilestone);
}

// Derives the mode from the device id alone, so the same id gives the same mode on each start
// without storing it. An id ending in 00000A reads as 10, and 10 % 3 = 1 gives Mode_B.
GameModeType SplitByDevice() {
    // One less than the number of modes, which leaves out Mode_OldUser, the last value: that mode
    // is chosen by InitABType and must not come from the split.
    const int k = kGameModeTypeCount - 1;
    const std::string id = ZephUtils::GetDeviceUID();
    const std::optional<long long> n = DeviceSplit::Number(id);
    if (!n)
        engine::Debug::LogError("device id does not end in six hexadecimal digits; the default mode is used");
    // The tests for k and n come first, so neither a division by zero nor a read of an empty
    // optional can happen; both cases fall to remainder 0, the default mode.
    const long long r = k < 1 || !n ? 0 : *n % k;
    engine::Debug::Log(std::to_string(k));
    switch (r) {
        case 1:
            return GameModeType::Mode_B;
        case 2:
            return GameModeType::Mode_C;
        default:
            return GameModeType::Mode_Default;
    }
}

}  // namespace

// A function-local static is built on first use, so code that subscribes during static
// initialisation still gets a live event.
GameData::CurrencyEvent& GameData::OnCoinUpdate() {
    static CurrencyEvent event;
    return event;
}

GameData::CurrencyEvent& GameData::OnDiamondUpdate() {
    static CurrencyEvent event;
    return event;
}

engine::Signal<const std::string&>& GameData::OnMilestone() {
    static engine::Signal<const std::string&> event;
    return event;
}

void GameData::SetCoin(int num, std::optional<engine::Vector3> startPos, bool isAdd) {
    SetCurrency(key::Coin, OnCoinUpdate(), num, startPos, isAdd);
    // Traced after the store, so the total includes this change.
    engine::Trace::Event("coins", {{"total", GetCoin()}});
}
int GameData::GetCoin() {
    return StoredScalar::Int(key::Coin, 0);
}

void GameData::SetDiamond(int num, std::optional<engine::Vector3> startPos, bool isAdd) {
    SetCurrency(key::Diamond, OnDiamondUpdate(), num, startPos, isAdd);
}
int GameData::GetDiamond() {
    return StoredScalar::Int(key::Diamond, 0);
}

int GameData::GetLevelIndex() {
    return StoredScalar::Int(key::LevelIndex, 0);
}

void GameData::SetLevelIndex(int index) {
    // An equal or lower index also skips the milestone check. Replaying an old level therefore
    // changes nothing here.
    if (index <= GetLevelIndex()) return;
    PlayerPrefs::SetInt(key::LevelIndex, index);
    // Has to follow the write, because it reads the index back from the store.
    Track_Level_Achieved();
}

int GameData::GetLevelLastPlay() {
    return StoredScalar::Int(key::LevelLastPlay, 0);
}
void GameData::SetLevelLastPlay(int index) {
    PlayerPrefs::SetInt(key::LevelLastPlay, index);
}

int GameData::GetLevelClearTimes() {
    return StoredScalar::Int(key::LevelClearTimes, 0);
}
void GameData::SetLevelClearTimes(bool clear) {
    if (clear) {
        PlayerPrefs::SetInt(key::LevelClearTimes, 0);
    } else {
        AddOne(key::LevelClearTimes);
    }
}

std::string GameData::GetLevelData() {
    return StoredScalar::Text(key::LevelData, "");
}
void GameData::SetLevelData(std::string_view json) {
    PlayerPrefs::SetString(key::LevelData, json);
}

void GameData::AddTotalPlayTimes() {
    AddOne(key::TotalPlayTimes);
}
int GameData::GetTotalPlayTimes() {
    return StoredScalar::Int(key::TotalPlayTimes, 0);
}

// On a first start the missing login date reads as the epoch, so the day counts and LoginDays
// becomes 1. A second start on the same day leaves the counter and the award flag alone.
void GameData::SetLogin() {
    const GameClock::Date today = GameClock::Today();
    const GameClock::Date last = GetLoginDate();
    // Written once and kept, since retention is measured from it.
    if (!PlayerPrefs::HasKey(key::FirstLoginDate)) {
        PlayerPrefs::SetString(key::FirstLoginDate, GameClock::DateText(today));
    }
    // A date on or after today (the same day, or a clock set back) is not a new login day.
    if (last >= today) return;
    // A new day makes the daily award available again. LoginAwardIndex is left as it is, so
    // progress through the awards carries over.
    PlayerPrefs::SetInt(key::LoginAwardGet, 0);
    AddOne(key::LoginDays);
    // When the clock was set back this line is not reached, so the later date stays and returning
    // to it does not count a second time.
    PlayerPrefs::SetString(key::LoginDate, GameClock::DateText(today));
}

GameClock::Date GameData::GetLoginDate() {
    const std::string text = StoredScalar::Text(key::LoginDate, kEpochDate);
    // Unreadable text gives the epoch date, so the next SetLogin counts a new day and overwrites
    // the bad text.
    if (auto d = GameClock::ParseDateText(text)) return *d;
    engine::Debug::LogWarning("stored LoginDate '" + text + "' is not a date; read as " + kEpochDate);
    return {};
}

int GameData::GetLoginDays() {
    return StoredScalar::Int(key::LoginDays, 0);
}
void GameData::SetLoginAwardGet(bool got) {
    SetFlag(key::LoginAwardGet, got);
}
bool GameData::GetLoginAwardGet() {
    return Flag(key::LoginAwardGet, 0);
}
void GameData::SetLoginAwardIndex() {
    AddOne(key::LoginAwardIndex);
}
int GameData::GetLoginAwardIndex() {
    return StoredScalar::Int(key::LoginAwardIndex, 0);
}

// Vibration is on until the player stores a choice.
bool GameData::GetVibrate() {
    return Flag(key::Vibrate, 1);
}
void GameData::SetVibrate(bool open) {
    SetFlag(key::Vibrate, open);
}

// The fallback name is chosen at each read and not saved, so it follows a language change until
// SetPlayerName stores one.
std::string GameData::GetPlayerName() {
    return StoredScalar::Text(key::PlayerName,
                                  LocalizationHook::IsChineseLanguage() ? kChinesePlayerName : kPlayerName);
}
void GameData::SetPlayerName(std::string_view name) {
    PlayerPrefs::SetString(key::PlayerName, name);
}

int GameData::GetDataVersion() {
    return StoredScalar::Int(key::DataVersion, 0);
}
void GameData::SetDataVersion(std::optional<int> version) {
    if (version) {
        PlayerPrefs::SetInt(key::DataVersion, *version);
    } else {
        AddOne(key::DataVersion);
    }
}

// Takes the new total, not an amount to add: 5 is stored as 3. There is no lower limit.
void GameData::SetOwnKey(int num) {
    PlayerPrefs::SetInt(key::OwnKey, std::min(num, kMaxOwnKey));
}
int GameData::GetOwnKey() {
    return StoredScalar::Int(key::OwnKey, 0);
}
void GameData::SetTurntablePlayed(int played) {
    PlayerPrefs::SetInt(key::TurntablePlayed, played);
}
int GameData::GetTurntablePlayed() {
    return StoredScalar::Int(key::TurntablePlayed, 0);
}

void GameData::AddKRVBackgroundPlay(bool reset) {
    if (reset) {
        PlayerPrefs::SetInt(key::BackgroundPlay, 0);
    } else {
        AddOne(key::BackgroundPlay);
    }
}
int GameData::GetKRVBackgroundPlay() {
    return StoredScalar::Int(key::BackgroundPlay, 0);
}

void GameData::SetGDPR_EUUser(int euUser) {
    PlayerPrefs::SetInt(key::EUUser, euUser);
}
int GameData::GetGDPR_EUUser() {
    return StoredScalar::Int(key::EUUser, 0);
}
void GameData::SetGDPR_Verify(bool verified) {
    SetFlag(key::GdprVerify, verified);
}
bool GameData::GetGDPR_Verify() {
    return Flag(key::GdprVerify, 0);
}
void GameData::SetGDPR_Analytics(bool allowed) {
    SetFlag(key::GdprAnalytics, allowed);
}
// Reads true while nothing is stored, as does GetGDPR_ADS; GetGDPR_Verify starts false.
bool GameData::GetGDPR_Analytics() {
    return Flag(key::GdprAnalytics, 1);
}
void GameData::SetGDPR_ADS(bool allowed) {
    SetFlag(key::GdprAds, allowed);
}
bool GameData::GetGDPR_ADS() {
    return Flag(key::GdprAds, 1);
}

// The order of the tests is the priority: a forced mode wins over everything, then players outside
// the test get the default, then old users are set apart, and the rest are split by device.
void GameData::InitABType(std::optional<GameModeType> forceSetType) {
    GameModeType mode;
    if (forceSetType) {
        mode = *forceSetType;
    } else if (!GetUserABTest()) {
        mode = GameModeType::Mode_Default;
    } else if (GetABInitVersion() != kABVersion ||
               (StoredScalar::Int(key::TrackingInstalled, 0) == 1 && !HadSetABVersionBefore())) {
        mode = GameModeType::Mode_OldUser;
    } else {
        mode = SplitByDevice();
    }
    g_abGameType = mode;
    // Logged after the assignment because Version_ABTest adds the current mode: Mode_B gives 1060
    // + 1 = 1061.
    engine::Debug::Log(std::string("##########AB Test version ========IsOpen: ") +
                       (GetUserABTest() ? "True" : "False") + "===Version: " + Version_ABTest());
}

// Changes this run only; nothing is saved, and a later InitABType replaces it.
void GameData::SetTestModeABType(GameModeType type) {
    g_abGameType = type;
}
void GameData::SetUserABTest(bool inTest) {
    SetFlag(key::ABTest, inTest);
}
bool GameData::GetUserABTest() {
    return Flag(key::ABTest, 0);
}
// Once this is stored, a build with another kABVersion puts a player who is in the test into
// Mode_OldUser.
void GameData::SetABInitVersion() {
    PlayerPrefs::SetString(key::ABInitVersion, kABVersion);
}
std::string GameData::GetABInitVersion() {
    return StoredScalar::Text(key::ABInitVersion, kABVersion);
}
// Needed beside GetABInitVersion, whose default hides whether a version was ever stored.
bool GameData::HadSetABVersionBefore() {
    return PlayerPrefs::HasKey(key::ABInitVersion) && !StoredScalar::Text(key::ABInitVersion, "").empty();
}
GameModeType GameData::ABGameType() {
    return g_abGameType;
}
std::string GameData::Version_ABTest() {
    return std::to_string(DEFAULT_AB_VERSION() + static_cast<int>(g_abGameType));
}

void GameData::Track_Level_Achieved() {
    // The index counts from 0, so index 9 means ten levels reached. Widened first, as INT_MAX + 1
    // would overflow an int.
    const long long reached = static_cast<long long>(GetLevelIndex()) + 1;
    static constexpr std::pair<int, const char*> kLevels[] = {{10, "level_achieved_10"},
                                                              {20, "level_achieved_20"},
                                                              {50, "level_achieved_50"},
                                                              {100, "level_achieved_100"}};
    // Passes through each threshold, so a jump to index 49 sends the 10, 20 and 50 names together
    // if they are still unsent.
    for (const auto& [at, name] : kLevels) {
        if (reached >= at) Milestone(name);
    }
    const std::size_t count = LevelSetting::Instance()->Levels().size();
    // An empty level list must not count as completed, and a negative number must be ruled out
    // before the cast would turn it into a huge one.
    if (count > 0 && reached > 0 && static_cast<std::size_t>(reached) >= count) Milestone("completed_all_levels");
}

void GameData::TrackRetentionDay() {
    const std::string text = StoredScalar::Text(key::FirstLoginDate, kEpochDate);
    const std::optional<GameClock::Date> first = GameClock::ParseDateText(text);
    if (!first) {
        engine::Debug::LogWarning("stored FirstLoginDate '" + text + "' is not a date");
        return;
    }
    // Matches the exact day: a player who returns on day 4 but not on day 3 gets no d3_retained. A
    // missing first date reads as the epoch, far beyond these cases, and sends nothing.
    switch (GameClock::DaysBetween(*first, GameClock::Today())) {
        case 3:
            Milestone("d3_retained");
            break;
        case 7:
            Milestone("d7_retained");
            break;
        case 14:
            Milestone("d14_retained");
            break;
        default:
            break;
    }
}

void GameData::CountInterstitialWatched() {
    CountAdvert(key::WatchInterTimes, 10, "watch_inter_10", 25, "watch_inter_25");
}
void GameData::CountRewardedWatched() {
    CountAdvert(key::WatchVideoTimes, 5, "watch_rewarded_5", 15, "watch_rewarded_15");
}
void GameData::CountRewardedClicked() {
    CountAdvert(key::ClickVideoTimes, 5, "click_reward_5", 15, "click_reward_15");
}

}  // namespace rv
