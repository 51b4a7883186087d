#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"

namespace rv {

// Forwards a few events to the social-network analytics SDK (overseas edition only). A component on the
// application object: its first start initialises the SDK once a run and connects the player data
// store's milestones.
class SocialEventHelper : public engine::Component {
    RV_COMPONENT(SocialEventHelper, engine::Component)
public:
    // SDK initialisation already requested this run.
    static bool sdkInitCalled;

    static bool IsFalcraVersion();
    // The SDK reports itself initialised (false in the domestic edition and without an SDK).
    static bool IsSdkInitialized();
    static void TrackEvent(const std::string& eventName);
    static void TrackEvent(const std::string& eventName, std::map<std::string, std::string> parameters);
    static void TrackLevelStart(int level, int score);
    static void TrackLevelRestart(int level, int score);
    static void TrackLevelComplete(int level, int score);
    static void TrackLevelFail(int level, int score);
    static void TrackAllLevelsComplete();
    static void TrackRewardedVideoStart(const std::string& placement, int level);
    static void TrackRewardedVideoEnd(const std::string& placement, int level);
    static void TrackRewardedVideoRewardReceived(const std::string& placement, int level);
    static void TrackRewardedVideoClick(const std::string& placement, int level);
    // Reports app activation when the edition check passes and the SDK is initialised.
    static void TrackAppActivateEvent();

    // Forgets the run's state: the init request and the milestone connection (tests start runs anew).
    static void ResetRunState();

    void Start() override;
};

}  // namespace rv
