#pragma once

#include <string>

#include "engine/core/Signal.h"

namespace shell {

// What the native shell reports to the game, always on the main thread.
struct ShellEvents {
    engine::Signal<> onInterstitialStart;
    engine::Signal<> onInterstitialStop;
    // (lock key, rewarded)
    engine::Signal<const std::string&, bool> OnGetFreeRewardVideoStart;
    engine::Signal<const std::string&, bool> OnGetFreeRewardVideoClose;
    engine::Signal<> OnFeedListStart;
    engine::Signal<> OnFeedListStop;
    // 1 banner, 2 interstitial, 3 rewarded video, 4 cross promotion, 6 feed ad
    engine::Signal<int> onAdsClick;
    engine::Signal<> realNameAuthenticationSuceess;
    engine::Signal<> realNameAuthenticationUIClose;
};

}  // namespace shell
