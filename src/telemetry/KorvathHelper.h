#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "telemetry/ADS_FAILED.h"
#include "telemetry/LevelEndType.h"
#include "telemetry/LevelStartType.h"
#include "telemetry/TrackValue.h"

namespace rv {

// The client of the game's own tracking service: events become signed JSON posted over HTTPS, at once
// or in two-second batches, kept in an offline store while there is no network. Runs as a component on
// a hidden object that survives scene loads; every public operation is static.
class KorvathHelper : public engine::Component {
    RV_COMPONENT(KorvathHelper, engine::Component)
public:
    using Params = std::vector<TrackValue>;

    // Stores the tracking application id and the signing key and creates the hidden client object;
    // nothing when already initialised.
    static void Init(const std::string& appId, const std::string& appKey);
    // The client exists.
    static bool IsInited();
    // The session and login events of the app's start.
    static void TriggerAppStartEvent();

    // A batched event / an event sent at once. More than 8 parameters drop it (logged).
    static void Track(const std::string& name, const Params& params = {});
    static void TrackJust(const std::string& name, const Params& params = {});

    static void LevelStart(LevelStartType type);
    static void LevelEnd(LevelEndType type);
    static void LevelOpen();
    static void LevelClose();
    static void TrackADS(const std::string& eventName, int actionID, int originID, ADS_FAILED failed);
    static void SetAdsGameState();
    static int KorvathHelperLevel(const std::string& action);
    static std::string GetConfVersion();
    static bool IsKorvathEnabled() { return true; }
};

}  // namespace rv
