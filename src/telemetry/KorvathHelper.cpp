/*
 * Builds tracking events as JSON text, wraps them in signed request bodies and posts them, and
 * keeps the session and level counts they report. Track adds an event to a batch that Update sends
 * after SEND_GAP_TIME, while TrackJust posts it alone at once. Both ways end in Finish, which puts
 * a body that was not accepted into the offline store; the store later hands it back through
 * ResendTrackKRVEvent. Init must come first, since events without a registered client are dropped.
 * The pause, resume and quit hooks and a one-second tick around local midnight produce the session
 * events.
 */
#include "telemetry/KorvathHelper.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "core/DeploySettings.h"
#include "core/GameData.h"
#include "core/LocalizationHook.h"
#include "core/SceneSingleton.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/net/HttpModule.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/Md5.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/util/JsonUtil.h"
#include "engine/view/Screen.h"
#include "level/GameManager.h"
#include "level/LevelConfig.h"
#include "level/LevelSetting.h"
#include "platform/ZephUtils.h"
#include "telemetry/AbTest.h"
#include "telemetry/ExceptionHandlerData.h"
#include "telemetry/KRVBrokenNetworkLog.h"
#include "telemetry/KorvathDeviceInfo.h"
#include "telemetry/KorvathText.h"

namespace rv {

RV_REGISTER_TYPE(KorvathHelper)

namespace {

// Added to a level index for reporting, so index 0 is sent as 1001.
constexpr int kLevelBase = 1001;
constexpr double kResumeRepeatSeconds = 2.0;  // a second resume this soon after the start-up one is ignored
constexpr long long kSecondsPerDay = 24 * 60 * 60;
// Must match the text BuildBody writes, because StoredEvents searches stored bodies for it.
constexpr std::string_view kEventsMember = "\"$events\":[";

void Warn(const std::string& message) {
    engine::Logger::Instance().Write(engine::LogType::Warning, message);
}

double SecondsBetween(GameClock::TimePoint from, GameClock::TimePoint to) {
    return std::chrono::duration<double>(to - from).count();
}

// Rounds down, where RoundedUnixSeconds goes to the nearest second: 10.7 gives 10 here and 11
// there. Session times use this one, event times the other.
long long WholeUnixSeconds(GameClock::TimePoint t) {
    return std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
}

long long RoundedUnixSeconds(GameClock::TimePoint t) {
    return std::llround(std::chrono::duration<double>(t.time_since_epoch()).count());
}

// "GMT+08:00" for the current UTC offset.
std::string TimeZoneText() {
    const long long offset = GameClock::UtcOffset().count();
    // The sign is printed separately, so hours and minutes come from the magnitude: -12600 gives
    // "GMT-03:30".
    const long long magnitude = offset < 0 ? -offset : offset;
    char text[32];
    std::snprintf(text, sizeof text, "GMT%c%02lld:%02lld", offset < 0 ? '-' : '+', magnitude / 3600,
                  magnitude % 3600 / 60);
    return text;
}

const char* FailedName(ADS_FAILED failed) {
    switch (failed) {
        case ADS_FAILED::None:
            return "";
        case ADS_FAILED::NetworkNotReachable:
            return "NetworkNotReachable";
        case ADS_FAILED::NotReady:
            return "NotReady";
        case ADS_FAILED::UserCancel:
            return "UserCancel";
        case ADS_FAILED::Timeout:
            return "Timeout";
        case ADS_FAILED::Cooldown:
            return "Cooldown";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values, so each character is taken as unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Every "Android " removed.
std::string OsVersion(std::string fullName) {
    constexpr std::string_view prefix = "Android ";
    // The search resumes at the same position, since the erase has moved the following text there.
    for (std::size_t at = fullName.find(prefix); at != std::string::npos; at = fullName.find(prefix, at))
        fullName.erase(at, prefix.size());
    return fullName;
}

// The name is written as it stands and must need no escaping; the value is escaped. Commas between
// members are the caller's task.
void AppendMember(std::string& out, std::string_view name, std::string_view value) {
    out += '"';
    out += name;
    out += "\":";
    KorvathText::AppendJsonString(out, value);
}

void AppendNumber(std::string& out, std::string_view name, long long value) {
    out += '"';
    out += name;
    out += "\":";
    out += std::to_string(value);
}

// "$props" of the install event.
std::string InstallProps() {
    std::string out = "{";
    AppendMember(out, "$os", ZephUtils::GetDeviceOSFullname());
    out += ',';
    AppendMember(out, "$device_name", ZephUtils::GetDeviceType());
    out += ',';
    AppendMember(out, "$device_model", ZephUtils::GetDeviceModelName());
    out += ',';
    AppendMember(out, "$cpu_type", KorvathDeviceInfo::CpuType());
    out += ',';
    AppendNumber(out, "$memory", KorvathDeviceInfo::MemoryMegabytes());
    out += ',';
    AppendMember(out, "$gpu_name", KorvathDeviceInfo::kGpuName);
    out += ',';
    AppendNumber(out, "$gpu_memory", KorvathDeviceInfo::kGpuMemory);
    out += ',';
    AppendMember(out, "$gpu_type", KorvathDeviceInfo::kGpuType);
    out += ',';
    AppendMember(out, "$gpu_version",
                 std::string(KorvathDeviceInfo::kGpuName) + " " + engine::Application::version());
    out += ',';
    AppendMember(out, "$language", Lower(LocalizationHook::LanguageName()));
    out += ',';
    AppendNumber(out, "$screen_width", engine::Screen::width());
    out += ',';
    AppendNumber(out, "$screen_height", engine::Screen::height());
    out += '}';
    return out;
}

// The events of an offline entry: a stored request body gives the members of its "$events" array, a
// stored event object is itself the one event. Nothing for text that is not a JSON object.
std::optional<std::string> StoredEvents(const std::string& json) {
    engine::Json parsed;
    std::string error;
    if (!engine::JsonUtil::Parse(json, parsed, error) || !parsed.is_object()) return std::nullopt;
    const auto events = parsed.find("$events");
    // An object without a "$events" array is a single event stored by Queue while offline, and is
    // used whole.
    if (events == parsed.end() || !events->is_array()) return json;
    // Bodies are written with "$events" last: the array's text is kept byte for byte.
    const std::size_t at = json.find(kEventsMember);
    // The cut is made only when the text ends with the array and "$events" is the last member.
    // From {"$uid":"x","$events":[A,B]} it takes A,B: begin lies behind the opening bracket, and
    // the 2 drops the closing "]}".
    if (at != std::string::npos && json.ends_with("]}") && std::next(events) == parsed.end()) {
        const std::size_t begin = at + kEventsMember.size();
        return json.substr(begin, json.size() - 2 - begin);
    }
    // Bodies of another shape are put together again from the parsed events. An empty array gives
    // an empty text, which ResendTrackKRVEvent treats as nothing to send.
    std::string joined;
    for (const auto& e : *events) {
        if (!joined.empty()) joined += ',';
        joined += engine::JsonUtil::Dump(e);
    }
    return joined;
}

// The address shown in traces and logs: the service and the path, without the tracking id.
std::string TraceUrl(const char* path) {
    // "{appId}" is literal text that stands where the real request has the id.
    return DeploySettings::Current().trackingService + path + "{appId}";
}

}  // namespace

void KorvathHelper::Describe(engine::TypeBuilder<KorvathHelper>&) {}

// ---- set-up and state ----

void KorvathHelper::Init(const std::string& appId, const std::string& appKey) {
    if (IsInited()) return;
    engine::Engine* e = engine::Engine::Current();
    if (!e) {
        Warn("KorvathHelper.Init: no engine is running");
        return;
    }
    const DeploySettings& deploy = DeploySettings::Current();
    // An empty address is only warned about; the set-up goes on.
    if (deploy.trackingService.empty()) Warn("KorvathHelper: the tracking service address is not set");
    AppID = appId;
    AppKey = appKey;
    // The addresses, ids and key are set before the component is added, because its Awake may post
    // the install event with them.
    KRV_URL = deploy.trackingService + kTrackPath + appId;
    DOMESTIC_ACTIVE_URL = deploy.trackingService + kInstallPath;
    fb_id = deploy.socialAppId;
    adjust_id = deploy.attributionToken;
    engine::Object* obj = e->world().CreateObject(kObjectName);
    e->world().DontDestroyOnLoad(obj);
    obj->AddComponent<KorvathHelper>();
}

bool KorvathHelper::IsInited() {
    return SceneSingleton<KorvathHelper>::Get() != nullptr;
}

// Returns a copy of the batch text, empty when no client is registered. While IsSendIng is set,
// this is the batch in flight.
std::string KorvathHelper::PendingBatch() {
    const KorvathHelper* self = SceneSingleton<KorvathHelper>::Get();
    return self ? self->SEND_JSON : std::string();
}

std::string KorvathHelper::WaitingBatch() {
    const KorvathHelper* self = SceneSingleton<KorvathHelper>::Get();
    return self ? self->WAIT_JSON : std::string();
}

bool KorvathHelper::IsSending() {
    const KorvathHelper* self = SceneSingleton<KorvathHelper>::Get();
    return self && self->IsSendIng;
}

int KorvathHelper::LevelStartCount() {
    const KorvathHelper* self = SceneSingleton<KorvathHelper>::Get();
    return self ? self->levelStartNum : 0;
}

double KorvathHelper::RequestTimeOut() {
    return requestTimeOut_;
}

void KorvathHelper::SetRequestTimeOut(double seconds) {
    // Zero, a negative number or NaN falls back to TIME_OUT. The value applies to requests posted
    // from now on.
    requestTimeOut_ = seconds > 0 ? seconds : TIME_OUT;
}

void KorvathHelper::Awake() {
    if (!SceneSingleton<KorvathHelper>::Claim(*this, SecondCopy::Object, engine::LogType::Warning,
                                              "a second tracking client '" + gameObject().name() + "' is removed"))
        return;
    gameObject().world().DontDestroyOnLoad(&gameObject());
    sessionStartTime = GameClock::Now();
    firstResumeTime = sessionStartTime;
    nextSeq_ = engine::PlayerPrefs::GetInt(kSeqKey, 1);
    engine::Ref<KorvathHelper> self(this);
    // Created before the install event below, which goes to this store when the device is offline.
    store_ = KRVBrokenNetworkLog::Init(gameObject(), [self](const std::string& json,
                                                            KRVBrokenNetworkLog::Settled settled) {
        if (KorvathHelper* client = self.get()) {
            client->ResendTrackKRVEvent(json, std::move(settled));
        } else {
            // With the client gone the entry is reported as not accepted, so it stays in the
            // store.
            settled(false);
        }
    });
    if (engine::PlayerPrefs::GetInt(kInstallKey) != 1) {
        AbTest::InstallInit();
        AbTest::LoginInit();
        // The flag is saved before anything is sent, so a run that ends during sending does not
        // report the install a second time.
        engine::PlayerPrefs::SetInt(kInstallKey, 1);
        engine::PlayerPrefs::Save();
        TrackJust(KRV_EVENT_INSTALL, {ZephUtils::GetDeviceModelName(), ZephUtils::GetDeviceOSFullname(), 0,
                                      GameClock::TimeZoneStandardName()});
        SendInstallPing();
    }
    AbTest::LoginInit();
    StartCoroutine(Co_Tick());
}

void KorvathHelper::OnDestroy() {
    // A rejected second copy has nothing to save and must leave the registered client alone.
    if (SceneSingleton<KorvathHelper>::Get() != this) return;
    SaveSeq();
    if (!unanswered_.empty()) {
        // Bodies still without an answer at the end of the run: sent again from the offline store on
        // the next start (a duplicate only if the collector took one and its answer was lost).
        KRVBrokenNetworkLog* store = KRVBrokenNetworkLog::Instance();
        for (auto& [token, body] : unanswered_) {
            // The store may be destroyed before the client. In that case the bodies are appended
            // to its stored text directly.
            if (store) {
                store->AddNewLog(std::move(body));
            } else {
                KRVBrokenNetworkLog::AppendStored(body);
            }
        }
        unanswered_.clear();
        // Save only hands the text to the preference store; the flush below waits until it is
        // committed.
        if (store) store->Save();
        engine::PlayerPrefs::Flush();
    }
    SceneSingleton<KorvathHelper>::Clear(*this);
}

// ---- events ----

KorvathHelper* KorvathHelper::Accept(const std::string& name, const Params& params) {
    KorvathHelper* self = SceneSingleton<KorvathHelper>::Get();
    if (!self) {
        Warn("KorvathHelper is not initialised: event \"" + name + "\" is dropped");
        return nullptr;
    }
    if (params.size() > kMaxParams) {
        Warn("KorvathHelper: event \"" + name + "\" has " + std::to_string(params.size()) +
             " parameters, at most 8 are sent: it is dropped");
        return nullptr;
    }
    return self;
}

void KorvathHelper::Track(const std::string& name, const Params& params) {
    if (KorvathHelper* self = Accept(name, params)) self->Queue(name, params, false);
}

void KorvathHelper::TrackJust(const std::string& name, const Params& params) {
    if (KorvathHelper* self = Accept(name, params)) self->Queue(name, params, true);
}

// Sends an event down one of three ways: offline it is stored as a bare event, an immediate one is
// posted in a body of its own, and the others join a batch. In each case BuildEvent runs now, so
// the time and sequence number are those of the event and not of the sending.
void KorvathHelper::Queue(const std::string& name, const Params& params, bool immediate) {
    if (!ZephUtils::IsNetworkAvailable()) {
        if (KRVBrokenNetworkLog* store = store_.get()) store->AddNewLog(BuildEvent(name, params));
        return;
    }
    std::string event = BuildEvent(name, params);
    if (immediate) {
        Post(BuildBody(event), false, 0, {});
        return;
    }
    // SEND_JSON must not grow while it is in flight: Bookkeeping replaces it with WAIT_JSON when
    // the request ends, and additions would be lost.
    std::string& batch = IsSendIng ? WAIT_JSON : SEND_JSON;
    // The batch is the inside of a JSON array without its brackets; BuildBody adds them.
    if (!batch.empty()) batch += ',';
    batch += event;
}

std::string KorvathHelper::BuildEvent(const std::string& name, const Params& params) {
    std::string out;
    out.reserve(224);
    out += '{';
    AppendMember(out, "$action", name);
    out += ',';
    AppendNumber(out, "$time", RoundedUnixSeconds(GameClock::Now()));
    out += ',';
    AppendNumber(out, "$seq", NextSeq());
    out += ',';
    AppendMember(out, "$network_type", ZephUtils::IsWifiNetworkAvailable() ? "WIFI" : "4G");
    out += ',';
    AppendMember(out, "$app_version", engine::Application::version());
    out += ',';
    AppendMember(out, "$conf_version", GetConfVersion());
    // Parameters are numbered from 1 and written as JSON strings, numbers included: {3, "x"}
    // becomes "v1":"3","v2":"x".
    for (std::size_t i = 0; i < params.size(); ++i) {
        out += ",\"v";
        out += std::to_string(i + 1);
        out += "\":";
        KorvathText::AppendJsonString(out, params[i].text());
    }
    if (name == KRV_EVENT_INSTALL) {
        out += ",\"$props\":";
        out += InstallProps();
    }
    out += ',';
    AppendNumber(out, "level", KorvathHelperLevel(name));
    out += '}';
    return out;
}

// Wraps comma-separated events in a request body. "$events" has to stay the last member, with "]}"
// as the end of the text, or StoredEvents can no longer cut the events out unchanged.
std::string KorvathHelper::BuildBody(std::string_view events) const {
    std::string out;
    out.reserve(events.size() + 192);
    out += '{';
    // With the EU flag at 1 and analytics not allowed, the engine's own identifier is sent under
    // "uid"; otherwise the device id goes out under "$uid".
    if (GameData::GetGDPR_EUUser() == 1 && !GameData::GetGDPR_Analytics()) {
        AppendMember(out, "uid", KorvathDeviceInfo::EngineDeviceId());
    } else {
        AppendMember(out, "$uid", ZephUtils::GetDeviceUID());
    }
    if (!fb_id.empty()) {
        out += ',';
        AppendMember(out, "$fb_id", fb_id);
    }
    if (!adjust_id.empty()) {
        out += ',';
        AppendMember(out, "$adjust_id", adjust_id);
    }
    out += ',';
    AppendMember(out, "$client", "Android");
    out += ',';
    AppendMember(out, "$timezone", TimeZoneText());
    out += ",\"$events\":[";
    out += events;
    out += "]}";
    return out;
}

// Hands out the next sequence number. The count goes up to kSeqLimit - 1 and then starts again at
// 1. Saving is left to the end of the frame, so a burst of events costs one write; on an inactive
// object the number stays dirty until SaveSeq is called elsewhere.
int KorvathHelper::NextSeq() {
    int seq = nextSeq_;
    if (seq >= kSeqLimit) seq = 1;
    nextSeq_ = seq + 1;
    seqDirty_ = true;
    if (!saveRoutine_.IsRunning() && gameObject().activeInHierarchy())
        saveRoutine_ = StartCoroutine(SaveAtEndOfFrame());
    return seq;
}

void KorvathHelper::SaveSeq() {
    if (!seqDirty_) return;
    seqDirty_ = false;
    engine::PlayerPrefs::SetInt(kSeqKey, nextSeq_);
    engine::PlayerPrefs::Save();
}

// Writes what would otherwise wait for the end of the frame, as there may be no further frame once
// the app is in the background.
void KorvathHelper::FlushNow() {
    SaveSeq();
    if (KRVBrokenNetworkLog* store = store_.get(); store && store->IsDirty()) store->Save();
}

engine::Routine KorvathHelper::SaveAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame{};
    SaveSeq();
}

// ---- level and ad events ----

void KorvathHelper::LevelStart(LevelStartType type) {
    if (KorvathHelper* self = SceneSingleton<KorvathHelper>::Get()) {
        // The three timers restart together, because LevelEnd subtracts the background and video
        // times from the game time.
        self->gameTime.StartRecord();
        self->backTime.ResetRecordTime();
        VideoTime.ResetRecordTime();
    }
    TrackJust(KRV_EVENT_LEVELSTART, {static_cast<int>(type)});
    // Counted after the event. The next background event reports the count and sets it back to 0.
    if (KorvathHelper* self = SceneSingleton<KorvathHelper>::Get()) ++self->levelStartNum;
}

void KorvathHelper::LevelEnd(LevelEndType type) {
    const KorvathHelper* self = SceneSingleton<KorvathHelper>::Get();
    // Playing time without interruptions: 90 seconds since the start, 20 in the background and 15
    // of video give 55. Without a client it is 0, and TrackJust then drops the event.
    const double seconds =
        self ? self->gameTime.GetTime() - self->backTime.GetRecordTime() - VideoTime.GetRecordTime() : 0.0;
    TrackJust(KRV_EVENT_LEVELEND, {seconds, static_cast<int>(type)});
}

void KorvathHelper::LevelOpen() {
    gamestate = GameState::InTheGame;
}

void KorvathHelper::LevelClose() {
    gamestate = GameState::OutTheGame;
}

// Takes a snapshot of the state for later ad events, so their level does not depend on whether the
// level has been opened or closed since.
void KorvathHelper::SetAdsGameState() {
    playAdsGameState = gamestate;
}

void KorvathHelper::TrackADS(const std::string& eventName, int actionID, int originID, ADS_FAILED failed) {
    // Wi-Fi is asked first, since a device on Wi-Fi also counts as having a network.
    const char* network = ZephUtils::IsWifiNetworkAvailable() ? "ReachableViaLocalAreaNetwork"
                          : ZephUtils::IsNetworkAvailable()   ? "ReachableViaCarrierDataNetwork"
                                                              : "NotReachable";
    Track(eventName, {actionID, originID, FailedName(failed), network});
}

namespace {
// A level number from stored values, which may be anything: held inside int.
int ClampedLevel(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// The next session index; a stored index at the top of int stays there.
int NextSessionIndex(int stored) {
    return stored < std::numeric_limits<int>::max() ? stored + 1 : stored;
}
}  // namespace

// Chooses the level number an event carries. An ad event follows the state saved by
// SetAdsGameState, another event the present state. Login, background and session events use the
// saved level index, as does an event outside a level or without a current level.
int KorvathHelper::KorvathHelperLevel(const std::string& action) {
    const int saved = ClampedLevel(static_cast<long long>(GameData::GetLevelIndex()) + kLevelBase);
    const bool ad = action == "interstitial" || action == "rewardedVideo";
    if (ad && playAdsGameState == GameState::OutTheGame) return saved;
    const bool session =
        action == KRV_EVENT_LOGIN || action == KRV_EVENT_BACKGROUND || action == KRV_EVENT_SESSION;
    if (!ad && (session || gamestate == GameState::OutTheGame)) return saved;
    if (const auto& level = GameManager::CurrentLevel) {
        const int count = static_cast<int>(LevelSetting::Instance()->Levels().size());
        // Each full pass through the levels adds their count: index 4 with 30 levels and 2 clears
        // gives 4 + 60 + 1001 = 1065. The sum is made in 64 bits and clamped afterwards.
        return ClampedLevel(static_cast<long long>(level->Index) +
                            static_cast<long long>(count) * GameManager::CurrentLevelClearTimes + kLevelBase);
    }
    return saved;
}

std::string KorvathHelper::GetConfVersion() {
    if (GameData::GetUserABTest()) return GameData::Version_ABTest();
    return ExceptionHandlerData::VersionDigits(APP_VERSION);
}

// ---- requests ----

void KorvathHelper::Update() {
    // Time is counted only while a batch waits and none is in flight, so an idle stretch does not
    // shorten the gap for the next event.
    if (IsSendIng || SEND_JSON.empty()) return;
    // Unscaled time, so slowing or stopping the game's time scale does not hold tracking back.
    CostTime += engine::Time::unscaledDeltaTime();
    if (CostTime >= SEND_GAP_TIME) TimeSend();
}

void KorvathHelper::TimeSend() {
    CostTime = 0.0;
    if (SEND_JSON.empty()) return;
    // Set before sending, because an offline SendTrack finishes within the call and its
    // Bookkeeping clears the flag again. Set afterwards, it would stay on and block later batches.
    IsSendIng = true;
    SendTrack(BuildBody(SEND_JSON), true, 0, {});
}

// Checks the network before each attempt, retries included. Offline, the body goes straight to
// Finish as not accepted, without a request.
void KorvathHelper::SendTrack(std::string body, bool batch, int attempt, Settled settled) {
    if (!ZephUtils::IsNetworkAvailable()) {
        Finish(body, false, settled);
        // A batch has to end here even when it fails, or IsSendIng would stay set and events would
        // pile up in WAIT_JSON.
        if (batch) Bookkeeping();
        return;
    }
    Post(std::move(body), batch, attempt, std::move(settled));
}

void KorvathHelper::Post(std::string body, bool batch, int attempt, Settled settled) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) {
        Finish(body, false, settled);
        if (batch) Bookkeeping();
        return;
    }
    engine::HttpRequest request;
    request.method = "POST";
    request.url = KRV_URL;
    request.traceUrl = TraceUrl(kTrackPath);
    // The signature is the MD5 of the exact body text followed by the key, so the body must not be
    // changed after this line.
    request.headers = {{"Content-Type", "application/json"}, {"sign", engine::Md5::Hex(body + AppKey)}};
    // Copied rather than moved, since the unanswered list and the answer handler below need the
    // body too.
    request.body = body;
    request.timeoutSeconds = requestTimeOut_;
    const std::uint64_t token = nextToken_++;
    // Recorded before sending, so that OnDestroy can store bodies still without an answer.
    // Requests with a settled callback are left out: their entry is still in the offline store,
    // and recording it would double it.
    if (!settled) unanswered_.emplace(token, body);
    engine::Ref<KorvathHelper> self(this);
    engine::HttpModule::Of(*e).Send(std::move(request), [self, token, body = std::move(body), batch, attempt,
                                                         settled = std::move(settled)](
                                                            const engine::HttpResponse& response) {
        if (KorvathHelper* client = self.get()) {
            client->unanswered_.erase(token);
            client->OnTrackAnswer(body, batch, attempt, settled, response);
        } else if (settled) {
            // The entry stays in the store for a later try. A body without a callback needs
            // nothing here, as OnDestroy has already stored it.
            settled(false);
        }
    });
}

// Sorts an answer into three outcomes: timeouts and 5xx statuses are tried again, other failures
// without an answer are kept for later, and the remaining statuses end the matter.
void KorvathHelper::OnTrackAnswer(const std::string& body, bool batch, int attempt, const Settled& settled,
                                  const engine::HttpResponse& response) {
    // True means that the body need not be sent again, which also covers a body the service
    // refused.
    bool accepted = true;
    if (!response.answered()) {
        if (response.timedOut()) {
            Retry(body, batch, attempt, settled);
            return;
        }
        // Refused or unreachable: kept for later, as if made offline.
        if (response.error != engine::HttpModule::kOfflineError)
            Warn("KorvathHelper: a tracking request failed: " + response.error);
        accepted = false;
    } else if (response.status == 200) {
        // A 200 with text in its body is logged as an error but still counts as accepted.
        if (!response.body.empty()) {
            engine::Logger::Instance().Write(
                engine::LogType::Error, "KorvathHelper: the tracking service reported: " + response.body);
        }
    } else if (std::to_string(response.status).starts_with('5')) {
        Retry(body, batch, attempt, settled);
        return;
    } else {
        // The collector read the body and refused it: sending it again would be refused again.
        Warn("KorvathHelper: the tracking service answered " + std::to_string(response.status));
    }
    Finish(body, accepted, settled);
    if (batch) Bookkeeping();
}

// Sends the same body again at once, without a pause. attempt counts from 0, so a body is tried
// RESEND_NUM times in total. A batch keeps IsSendIng set meanwhile, so new events collect in
// WAIT_JSON.
void KorvathHelper::Retry(const std::string& body, bool batch, int attempt, Settled settled) {
    if (attempt + 1 >= RESEND_NUM) {
        Warn("KorvathHelper: a tracking request was given up after " + std::to_string(RESEND_NUM) +
             " attempts; kept for later");
        Finish(body, false, settled);
        if (batch) Bookkeeping();
        return;
    }
    SendTrack(body, batch, attempt + 1, std::move(settled));
}

// Ends a request in one of two ways: an entry from the offline store is settled through its
// callback and keeps its place there on failure, while a new body that failed is added to the
// store.
void KorvathHelper::Finish(const std::string& body, bool accepted, const Settled& settled) {
    if (settled) {
        settled(accepted);
    } else if (!accepted) {
        if (KRVBrokenNetworkLog* store = store_.get()) store->AddNewLog(body);
    }
}

// Ends the batch in flight and makes the events collected meanwhile the next batch. SEND_JSON can
// be overwritten even after a failure, because Finish has already stored the body.
void KorvathHelper::Bookkeeping() {
    IsSendIng = false;
    SEND_JSON = std::move(WAIT_JSON);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    WAIT_JSON.clear();
}

// Puts the stored events into a fresh body with the present ids and time zone, while the events
// keep their own time and sequence number. The entry leaves the store only through `settled`.
void KorvathHelper::ResendTrackKRVEvent(const std::string& json, Settled settled) {
    const std::optional<std::string> events = StoredEvents(json);
    if (!events) {
        engine::Logger::Instance().Write(
            engine::LogType::Error, "KorvathHelper: an offline entry is not a JSON object and is dropped");
        // Reported as accepted so that the store removes it; otherwise the unreadable entry would
        // be handed out again and again.
        settled(true);
        return;
    }
    if (events->empty()) {
        settled(true);
        return;
    }
    SendTrack(BuildBody(*events), false, 0, std::move(settled));
}

void KorvathHelper::SendInstallPing() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    // Every value from outside is URI-escaped: the query keeps its shape whatever the device reports.
    const std::string query =
        AppID + "?id=" + KorvathText::UriEscape(ZephUtils::GetDeviceUID()) +
        "&network=" + KorvathText::UriEscape(ZephUtils::GetChannelName()) + "&country=CN" +
        "&deviceName=" + KorvathText::UriEscape(ZephUtils::GetDeviceModelName()) + "&osName=android" +
        "&osVersion=" + KorvathText::UriEscape(OsVersion(ZephUtils::GetDeviceOSFullname()));
    engine::HttpRequest request;
    request.url = DOMESTIC_ACTIVE_URL + query;
    request.traceUrl = TraceUrl(kInstallPath);
    // The signature covers the query, app id included, but not the service address in front of it.
    request.headers = {{"sign", engine::Md5::Hex(query + AppKey)}};
    request.timeoutSeconds = requestTimeOut_;
    // The ping is sent once: its outcome is logged, and a failure is neither retried nor stored.
    engine::HttpModule::Of(*e).Send(std::move(request), [](const engine::HttpResponse& response) {
        if (response.answered()) {
            engine::Logger::Instance().Write(engine::LogType::Log, "KorvathHelper: install ping answered " +
                                                                       std::to_string(response.status) + " " +
                                                                       response.body);
        } else {
            Warn("KorvathHelper: install ping failed: " + response.error);
        }
    });
}

// ---- sessions ----

void KorvathHelper::TriggerAppStartEvent() {
    if (KorvathHelper* self = SceneSingleton<KorvathHelper>::Get()) {
        self->ComeBack();
    } else {
        Warn("KorvathHelper is not initialised: the start events are dropped");
    }
}

void KorvathHelper::OnApplicationPause(bool paused) {
    // A second copy that is about to be removed must not report session events.
    if (SceneSingleton<KorvathHelper>::Get() != this) return;
    if (paused) {
        GoToBackground();
    } else {
        ComeBack();
    }
}

void KorvathHelper::OnApplicationQuit() {
    if (SceneSingleton<KorvathHelper>::Get() != this) return;
    GoToBackground();
}

double KorvathHelper::SecondsSinceSessionStart() const {
    return SecondsBetween(sessionStartTime, GameClock::Now());
}

// Closes the session: sends the waiting events, reports the background and session events, stores
// the time of leaving for UpdateSessionIndex, and saves. The flag makes a pause followed by a quit
// report once, until ComeBack clears it.
void KorvathHelper::GoToBackground() {
    // Paused and then quit: the background was already reported.
    if (inBackground_) {
        FlushNow();
        return;
    }
    inBackground_ = true;
    if (!IsSendIng) {
        // Sends the batch now instead of waiting for the rest of SEND_GAP_TIME.
        TimeSend();
    } else if (!WAIT_JSON.empty()) {
        // The batch in flight is not posted twice; what was collected meanwhile goes out on its own.
        std::string events = std::move(WAIT_JSON);
        WAIT_JSON.clear();
        // Not marked as a batch, so its end does not run Bookkeeping while the other request is
        // still in flight.
        SendTrack(BuildBody(events), false, 0, {});
    }
    const double seconds = SecondsSinceSessionStart();
    TrackJust(KRV_EVENT_BACKGROUND, {seconds, levelStartNum});
    levelStartNum = 0;
    backTime.StartRecord();
    engine::PlayerPrefs::SetString(kSessionOverKey, std::to_string(WholeUnixSeconds(GameClock::Now())));
    engine::PlayerPrefs::Save();
    // The fraction is cut off: a session of 0.9 seconds becomes 0 and gets no session event,
    // though its background event was sent.
    const auto whole = static_cast<long long>(seconds);
    if (whole > 0) TrackJust(KRV_EVENT_SESSION, {whole, engine::PlayerPrefs::GetInt(kSessionIndexKey)});
    FlushNow();
}

// Opens a session: reports the login, restarts the session clock, adds the time away to backTime
// and decides whether the session index moves on.
void KorvathHelper::ComeBack() {
    inBackground_ = false;
    const GameClock::TimePoint now = GameClock::Now();
    // Applies to the resume right after the one that set firstResumeTime: with that at 5.0, one at
    // 6.5 is ignored and one at 7.5 is reported. Counting the ignored one too lets later resumes
    // through.
    if (resumeCount_ == 2 && SecondsBetween(firstResumeTime, now) < kResumeRepeatSeconds) {
        ++resumeCount_;
        return;
    }
    if (resumeCount_ == 1) firstResumeTime = now;
    ++resumeCount_;
    TrackJust(KRV_EVENT_LOGIN);
    sessionStartTime = now;
    backTime.RecordTime();
    UpdateSessionIndex(WholeUnixSeconds(now));
}

// Moves the session index on when the absence lasted longer than SESSION_INTERUPTION_THRESHOLD; an
// absence of exactly that length continues the session. A start earlier than the stored time, as
// after the clock was set back, also begins a new one.
void KorvathHelper::UpdateSessionIndex(long long sessionStart) {
    const std::string over = engine::PlayerPrefs::GetString(kSessionOverKey);
    long long pausedAt = 0;
    if (!over.empty()) {
        const auto [end, ec] = std::from_chars(over.data(), over.data() + over.size(), pausedAt);
        // The whole text must be a number, so "12x" is refused. Missing or refused text leaves 0,
        // which lies so far back that a new session begins.
        if (ec != std::errc() || end != over.data() + over.size()) {
            Warn("KorvathHelper: stored \"SessionOver\" is not a number: '" + over + "'");
            pausedAt = 0;
        }
    }
    if (sessionStart < pausedAt || sessionStart - pausedAt > SESSION_INTERUPTION_THRESHOLD) {
        engine::PlayerPrefs::SetInt(kSessionIndexKey, NextSessionIndex(engine::PlayerPrefs::GetInt(kSessionIndexKey)));
        engine::PlayerPrefs::Save();
    }
}

engine::Routine KorvathHelper::Co_Tick() {
    for (;;) {
        // Waits in real time, so the tick does not depend on the game's time scale.
        co_await engine::WaitForSecondsRealtime(1.0f);
        OnTick();
    }
}

// Splits a running session at local midnight: the tick at 23:59:59 reports the background and
// session events, and the tick at 00:00:00 reports a login and starts a new session with the next
// index.
void KorvathHelper::OnTick() {
    const GameClock::TimePoint now = GameClock::Now();
    const long long local = WholeUnixSeconds(now) + GameClock::UtcOffset().count();
    // The second modulo keeps the result in 0..86399 for negative times as well: -1 gives 86399.
    const long long timeOfDay = ((local % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
    if (timeOfDay == kSecondsPerDay - 1) {
        const double seconds = SecondsSinceSessionStart();
        TrackJust(KRV_EVENT_BACKGROUND, {seconds, levelStartNum});
        // Reset so that level starts already reported for the old day are not counted again in the
        // next background event.
        levelStartNum = 0;
        TrackJust(KRV_EVENT_SESSION,
                  {static_cast<long long>(seconds), engine::PlayerPrefs::GetInt(kSessionIndexKey)});
    } else if (timeOfDay == 0) {
        TrackJust(KRV_EVENT_LOGIN);
        sessionStartTime = now;
        engine::PlayerPrefs::SetInt(kSessionIndexKey, NextSessionIndex(engine::PlayerPrefs::GetInt(kSessionIndexKey)));
        engine::PlayerPrefs::Save();
    }
}

}  // namespace rv
