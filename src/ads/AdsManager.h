#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ads/ECrossType.h"
#include "ads/EInterstitialType.h"
#include "ads/ENativeType.h"
#include "ads/ERewardVideoType.h"
#include "core/GameClock.h"
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace rv {

enum class ADS_FAILED;
enum class EAdsType;

// The one way the game asks for adverts: the bottom banner, interstitials at named placements under
// the level gate and the pacing gap, rewarded videos at named placements (the caller learns whether
// the reward was earned) and the two native views. Every attempt, start, finish, failure and click is
// tracked. The state is static; the component (one, on the application object) hears scene loads.
class AdsManager : public engine::Component {
    RV_COMPONENT(AdsManager, engine::Component)
public:
    static constexpr bool IsOpenCross = false;
    static constexpr bool IsOpenNative = false;
    static constexpr const char* kNoNetworkTipKey = "1030";
    static constexpr const char* kNotReadyTipKey = "1032";

    // One-shot: runs after the next scene load.
    static inline std::function<void()> OnSceneLoadAds;
    static inline bool IsPlayingInterstitial = false;
    static inline EInterstitialType InterstitialType = EInterstitialType::GameWin;
    static inline GameClock::TimePoint s_last_show_ads_time{};
    // Seconds that must pass after the last interstitial before the next.
    static inline int InterstitialGapTime = 15;
    // No interstitial while the stored level index is below this.
    static inline int InterstitialStartLevel = 1;
    static inline std::function<void()> InsertCloseHandle;
    static inline std::function<void()> InsertStartHandle;
    static inline bool IsPlayingFreeRewardVideo = false;
    static inline ERewardVideoType m_RewardVideoType = ERewardVideoType::GamePlaySkip;
    static inline std::function<void()> RewardStartHandle;
    // Called with whether the reward was earned.
    static inline std::function<void(bool)> RewardCloseHandle;
    static inline ENativeType m_NativeType{};
    static inline bool b_NativeIsOpening = false;
    static inline ECrossType m_CrossType{};
    static inline bool b_CrossIsOpening = false;

    // Once, after the native service has started: the pacing time stamp, the native advert events,
    // the banner area.
    static void Init();
    static void ShowBanner();
    static void HideBanner();
    static void InitInterstitialGapTime(int time);
    // Either callback may be empty. A request refused by the level gate runs neither; any other
    // refusal runs `onInsertClose` at once.
    static void ShowInterstitial(EInterstitialType from, std::function<void()> onInsertStart,
                                 std::function<void()> onInsertClose);
    static void ResetInterstitialTimer();
    // True when playback started; on false neither callback runs (the player sees a tip).
    static bool ShowRewardAds(ERewardVideoType type, std::function<void()> onRewardStart,
                              std::function<void(bool)> onRewardClose);
    static void ShowNative(ENativeType type, const engine::RectTransform* tran, const engine::Transform* a,
                           const engine::Transform* b, const engine::Transform* c,
                           const std::string& titleFontColor);
    static void HideNative();
    static void ShowCross(ECrossType type, const engine::RectTransform* tran, const engine::Transform* a,
                          const engine::Transform* b, const engine::Transform* c);
    static void HideCross();

    // Back to the state of a fresh run (the events stay subscribed); for tests.
    static void ResetForTests();

    void Awake() override;
    void OnDestroy() override;

private:
    static void OnInserAdsStart();
    static void OnInserAdsClose();
    static void OnRewardAdsStart(const std::string& lockKey, bool rewarded);
    static void OnRewardAdsClose(const std::string& lockKey, bool rewarded);
    static void OnFeedListStart();
    static void OnFeedListStop();
    static void OnAdsClick(int action);
    static void FailInterstitial(ADS_FAILED reason, const std::function<void()>& onInsertClose);
    // Places the native service's view; true when it was shown.
    static bool ShowView(EAdsType kind, int type, const engine::RectTransform* tran, const engine::Transform* a,
                         const engine::Transform* b, const engine::Transform* c, const std::string& titleFontColor);

    std::uint64_t sceneLoadedConnection_ = 0;
};

}  // namespace rv
