#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameClock.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "telemetry/ADS_FAILED.h"
#include "telemetry/GameState.h"
#include "telemetry/LevelEndType.h"
#include "telemetry/LevelStartType.h"
#include "telemetry/TimeRecord.h"
#include "telemetry/TrackValue.h"

namespace engine {
struct HttpResponse;
}

namespace rv {

class KRVBrokenNetworkLog;

// The client of the game's own tracking service: events become signed JSON posted over HTTPS, at once
// or in two-second batches, kept in an offline store while there is no network. Runs as a component on
// a hidden object that survives scene loads; every public operation is static.
//
// The sequence number "KorvathSeq" is counted in memory and written at the end of the frame that used
// it (and at once on pause, quit and destroy): a request leaves the device only at the start of a later
// frame, so no number is sent before it is stored.
class KorvathHelper : public engine::Component {
    RV_COMPONENT(KorvathHelper, engine::Component)
public:
    using Params = std::vector<TrackValue>;

    static constexpr const char* kObjectName = "__Korvath__Helper__";
    static constexpr const char* kTrackPath = "/v1/track/";
    static constexpr const char* kInstallPath = "/installs.do/korva/";
    // The application's version (the build's project version).
    static inline const std::string APP_VERSION = engine::Application::version();
    static constexpr double SEND_GAP_TIME = 2.0;  // seconds a batch collects
    static constexpr int RESEND_NUM = 2;          // attempts per request
    static constexpr double TIME_OUT = 40.0;      // seconds per attempt
    static constexpr double SESSION_INTERUPTION_THRESHOLD = 60.0;
    static constexpr std::size_t kMaxParams = 8;
    static constexpr int kSeqLimit = 1000001;  // a stored number this high starts again at 1

    static constexpr const char* KRV_EVENT_INSTALL = "$install";
    static constexpr const char* KRV_EVENT_LOGIN = "$login";
    static constexpr const char* KRV_EVENT_SESSION = "$session";
    static constexpr const char* KRV_EVENT_LEVELSTART = "levelStart";
    static constexpr const char* KRV_EVENT_LEVELEND = "levelEnd";
    static constexpr const char* KRV_EVENT_BACKGROUND = "background";
    static constexpr const char* KRV_EVENT_CHEAT = "cheat";
    static constexpr const char* KRV_EVENT_ITEMPOPUP = "itemPopup";
    static constexpr const char* KRV_EVENT_GETITEM = "getItem";

    static constexpr const char* kInstallKey = "_KRV_INSTALL";
    static constexpr const char* kSeqKey = "KorvathSeq";
    static constexpr const char* kSessionIndexKey = "SessionIndex";
    static constexpr const char* kSessionOverKey = "SessionOver";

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

    // Time spent in videos, left out of level times; nothing in the game adds to it.
    static inline TimeRecord VideoTime;

    // Read-only state, for tests.
    static GameState CurrentGameState() { return gamestate; }
    static GameState AdsGameState() { return playAdsGameState; }
    // The batch being collected or in flight, and the one collected meanwhile (event objects joined by
    // ","); empty without a client.
    static std::string PendingBatch();
    static std::string WaitingBatch();
    static bool IsSending();
    static int LevelStartCount();
    // Seconds an attempt may take: TIME_OUT unless a test shortened it (0 or less restores TIME_OUT).
    static double RequestTimeOut();
    static void SetRequestTimeOut(double seconds);

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static KorvathHelper* Accept(const std::string& name, const Params& params);
    void Queue(const std::string& name, const Params& params, bool immediate);
    std::string BuildEvent(const std::string& name, const Params& params);
    std::string BuildBody(std::string_view events) const;
    int NextSeq();
    void SaveSeq();
    void FlushNow();
    engine::Routine SaveAtEndOfFrame();
    engine::Routine Co_Tick();
    void OnTick();

    void TimeSend();
    // Told whether the collector took a resent entry; empty for a body sent for the first time.
    using Settled = std::function<void(bool accepted)>;
    // Posts a request body, or keeps it in the offline store when there is no network.
    void SendTrack(std::string body, bool batch, int attempt, Settled settled);
    void Post(std::string body, bool batch, int attempt, Settled settled);
    void OnTrackAnswer(const std::string& body, bool batch, int attempt, const Settled& settled,
                       const engine::HttpResponse& response);
    void Retry(const std::string& body, bool batch, int attempt, Settled settled);
    // The end of a body's delivery: a resent entry is settled with the store; a first send that did not
    // reach the collector is kept in the offline store, to go out with the entries made offline.
    void Finish(const std::string& body, bool accepted, const Settled& settled);
    void Bookkeeping();
    void ResendTrackKRVEvent(const std::string& json, Settled settled);
    void SendInstallPing();

    void GoToBackground();
    void ComeBack();
    void UpdateSessionIndex(long long sessionStart);
    double SecondsSinceSessionStart() const;

    // Configuration, set by Init.
    static inline std::string KRV_URL;
    static inline std::string DOMESTIC_ACTIVE_URL;
    static inline std::string AppID;
    static inline std::string AppKey;
    static inline std::string fb_id;
    static inline std::string adjust_id;
    static inline double requestTimeOut_ = TIME_OUT;

    static inline GameState gamestate = GameState::OutTheGame;
    static inline GameState playAdsGameState = GameState::OutTheGame;

    std::string SEND_JSON;
    std::string WAIT_JSON;
    bool IsSendIng = false;
    double CostTime = 0.0;

    TimeRecord gameTime;
    TimeRecord backTime;
    int levelStartNum = 0;
    int resumeCount_ = 1;
    GameClock::TimePoint sessionStartTime;
    GameClock::TimePoint firstResumeTime;
    bool inBackground_ = false;

    int nextSeq_ = 1;
    bool seqDirty_ = false;
    engine::RoutineHandle saveRoutine_;
    engine::Ref<KRVBrokenNetworkLog> store_;
    // First sends in flight, by request token: kept offline if the run ends before their answer.
    std::map<std::uint64_t, std::string> unanswered_;
    std::uint64_t nextToken_ = 1;
};

}  // namespace rv
