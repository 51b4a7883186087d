/*
 * Plays the native platform on a desktop: requests are answered from settings, logged, recorded,
 * or passed to a view or a launched process. Whatever must answer asynchronously is queued with
 * Later and run by Tick, which also sets the clock that delays are measured from. An advert passes
 * from BeginAdvert, which claims the single advert slot, to RunAdvert, which raises the start and
 * close callbacks and frees the slot. Remote configuration values are written to the preferences
 * once the delay after Start has passed.
 */
#include "shell/DesktopShell.h"

#include <sys/utsname.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Logger.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/trace/Trace.h"
#include "engine/util/JsonUtil.h"
#include "shell/DeviceId.h"
#include "shell/ProcessLauncher.h"
#include "shell/SafeUrl.h"

namespace shell {

namespace {

// Absorbs rounding in sums of times. A task queued at 0.1 with a delay of 0.2 is due at
// 0.30000000000000004; a tick at 0.3 still runs it instead of leaving it for the next frame.
constexpr double kTimeEpsilon = 1e-9;
constexpr const char* kRemotePrefix = "rmtcfg_";
constexpr const char* kRemoteInited = "rmtcfg_inited";

void Log(engine::LogType type, const std::string& message) {
    engine::Logger::Instance().Write(type, message);
}

const char* KindName(ShellView::AdvertKind kind) {
    return kind == ShellView::AdvertKind::Interstitial ? "interstitial" : "rewarded";
}

void TraceAd(const char* kind, const std::string& placement, const char* phase, const char* result) {
    engine::Trace::Event("ad",
                         {{"kind", kind}, {"placement", placement}, {"phase", phase}, {"result", result}});
}

// Gives the kernel name and release joined by a space, or plain "Linux" when uname fails.
std::string SystemName() {
    utsname u{};
    if (::uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

}  // namespace

DesktopShell::DesktopShell(ShellSettings settings, Environment environment)
    : settings_(std::move(settings)), env_(std::move(environment)) {
    // An environment without a launcher gets the real process launcher; one that supplies its own
    // keeps it.
    if (!env_.launcher) env_.launcher = &ProcessLauncher::Spawn;
}

DesktopShell::~DesktopShell() = default;

// Queues a task relative to the last tick's time, with a negative delay taken as 0. Even a zero
// delay does not run the task here, so callers return before their answer arrives.
void DesktopShell::Later(double delay, std::function<void()> run) {
    pending_.push_back({now_ + std::max(delay, 0.0), std::move(run)});
}

void DesktopShell::Tick(double now) {
    // Set first, since both the checks below and any Later call made by a task measure from it.
    now_ = now;
    if (remotePending_ && now_ - startTime_ >= settings_.remoteConfig.readyAfter - kTimeEpsilon)
        WriteRemoteConfig();
    // Only what was due when the tick began runs now; what it schedules waits for a later tick.
    auto firstLater = std::stable_partition(pending_.begin(), pending_.end(),
                                            [&](const Pending& p) { return p.due <= now_ + kTimeEpsilon; });
    // The tasks are moved out before any runs, because a task may call Later and so change
    // pending_ during the loop. They run in the order they were queued, not by due time: at a tick
    // of 3, tasks due at 2 and then 1 run in that order.
    std::vector<Pending> due(std::make_move_iterator(pending_.begin()), std::make_move_iterator(firstLater));
    pending_.erase(pending_.begin(), firstLater);
    for (Pending& p : due) p.run();
}

void DesktopShell::Start(const std::string& /*packageName*/) {
    // A second start is ignored, so it cannot restart the configuration delay.
    if (started_) return;
    started_ = true;
    startTime_ = now_;
    if (settings_.network == ShellSettings::Network::Off) {
        Log(engine::LogType::Warning, "remote configuration not fetched: the network is off");
        return;
    }
    // A negative delay means the values are not written at all; zero writes them inside this call,
    // and a positive one leaves it to Tick. With a start at 5 and a delay of 2, the first tick at
    // 7 or later writes them.
    if (settings_.remoteConfig.readyAfter < 0) return;
    if (settings_.remoteConfig.readyAfter <= 0) {
        WriteRemoteConfig();
    } else {
        remotePending_ = true;
    }
}

void DesktopShell::WriteRemoteConfig() {
    // Cleared so that later ticks do not write the values again.
    remotePending_ = false;
    for (const auto& [name, value] : settings_.remoteConfig.values) {
        engine::PlayerPrefs::SetString(kRemotePrefix + name, value);
    }
    // Written after the values, so code that sees the flag finds them already in place. It is set
    // even when there are no values.
    engine::PlayerPrefs::SetInt(kRemoteInited, 1);
    Log(engine::LogType::Log,
        "remote configuration ready: " + std::to_string(settings_.remoteConfig.values.size()) + " values");
}

void DesktopShell::SetTandeoNativeAndroidVersion(int /*version*/) {}

std::string DesktopShell::GetDeviceUID() {
    // Loaded on first use and then kept; an empty result is not remembered, so the next call would
    // try again.
    if (deviceId_.empty()) deviceId_ = DeviceId::LoadOrCreate(env_.dataDir);
    return deviceId_;
}

std::string DesktopShell::GetDeviceOSFullname() {
    return settings_.osFullName.empty() ? SystemName() : settings_.osFullName;
}

std::string DesktopShell::GetCachesFolderPath(const std::string& folder) {
    std::filesystem::path dir = env_.dataDir / "caches";
    if (!folder.empty()) {
        // Checked before the join, because appending an absolute path with /= would replace the
        // caches folder instead of extending it.
        if (!engine::AssetDatabase::IsSafeName(folder)) {
            Log(engine::LogType::Error, "caches folder refused: '" + folder + "' leaves the caches folder");
            return {};
        }
        dir /= folder;
    }
    // The error code form reports failure without throwing. An existing folder is not an error,
    // and after a failure the path is still returned, so the log is the sign of trouble.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        Log(engine::LogType::Error, "cannot make the caches folder " + dir.string() + ": " + ec.message());
    return dir.string();
}

std::string DesktopShell::ReadStreamingAssetsFileAllText(const std::string& path) {
    if (!engine::AssetDatabase::IsSafeName(path)) {
        Log(engine::LogType::Error, "packaged file refused: '" + path + "' leaves the asset folder");
        return {};
    }
    // Opened in binary mode so the bytes come back unchanged.
    std::ifstream in(env_.assetsRoot / path, std::ios::binary);
    if (!in) {
        Log(engine::LogType::Warning, "packaged file '" + path + "' not found");
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void DesktopShell::ShowMessageBox(const std::string& titleAndMessage) {
    // Kept whether or not a view is attached, so a run without one can still inspect the messages.
    messages_.push_back(titleAndMessage);
    Log(engine::LogType::Log, "message box: " + titleAndMessage);
    if (view_) view_->ShowMessage(titleAndMessage);
}

void DesktopShell::OpenURL(const std::string& url, bool /*openInApp*/) {
    // Used in every log line below, while the full address goes to openedUrls_ and the launcher.
    const std::string shown = SafeUrl::Redacted(url);
    if (!SafeUrl::IsOpenable(url)) {
        Log(engine::LogType::Error, "not opening '" + shown + "': not an address");
        return;
    }
    // Recorded before the headless check and the launch, so the list holds accepted requests, not
    // proven openings.
    openedUrls_.push_back(url);
    if (!env_.openUrls) {
        Log(engine::LogType::Log, "headless run: not opening " + shown);
        return;
    }
    std::string error;
    if (!env_.launcher({kUrlOpener, url}, error))
        Log(engine::LogType::Error, "cannot open " + shown + ": " + error);
}

void DesktopShell::SharePhoto(const std::string& photoFileName, const std::string& /*description*/,
                              const std::string& /*socialId*/) {
    Log(engine::LogType::Log, "sharing is not offered on the desktop: " + photoFileName);
}

void DesktopShell::FirstTimeRating(const std::string& /*title*/, const std::string& /*msg*/,
                                   const std::string& rateUrl) {
    Log(engine::LogType::Log, "rating prompt for " + SafeUrl::Redacted(rateUrl));
}

void DesktopShell::RegisterNotification() {
    notificationsRegistered_ = true;
    Log(engine::LogType::Log, "notifications registered");
}

void DesktopShell::ClearAllLocalNotifications() {
    notifications_.clear();
}

void DesktopShell::AddCommonLocalNotifications(const std::string& morrowMsg, const std::string& day357Msg,
                                               const std::string& day468Msg) {
    // Appends three messages without removing earlier ones: two calls with no clear between them
    // leave 6, which is also the number logged.
    notifications_.insert(notifications_.end(), {morrowMsg, day357Msg, day468Msg});
    Log(engine::LogType::Log, "local notifications scheduled: " + std::to_string(notifications_.size()));
}

void DesktopShell::CallAction_Void(int actionType, const std::string& /*param*/) {
    switch (actionType) {
        case kActionMoreGames:
            Log(engine::LogType::Log, "more games is not offered on the desktop");
            return;
        case kActionRealNameWindow: {
            const bool succeeds = settings_.identity.succeeds;
            // Queued so the events arrive in a tick and not inside the caller's own call. Success
            // is raised before the close, so a handler of the close already knows the result; a
            // failure raises the close alone.
            Later(0.0, [this, succeeds] {
                if (succeeds) events().realNameAuthenticationSuceess.Raise();
                events().realNameAuthenticationUIClose.Raise();
            });
            return;
        }
        default:
            Log(engine::LogType::Warning, "unknown native action " + std::to_string(actionType));
    }
}

std::string DesktopShell::CallAction_Retstr(int actionType, const std::string& /*param*/) {
    if (actionType != kActionRatingReward) {
        Log(engine::LogType::Warning, "unknown native action " + std::to_string(actionType));
        return {};
    }
    engine::Json answer;
    answer["ifButtShow"] = settings_.rating.show;
    answer["buttCloseCountdown"] = settings_.rating.closeCountdown;
    return engine::JsonUtil::Dump(answer);
}

void DesktopShell::ShowBanner(int adPos) {
    bannerShown_ = true;
    TraceAd("banner", std::to_string(adPos), "show", "");
}

void DesktopShell::HideAds() {
    bannerShown_ = false;
    TraceAd("banner", "", "hide", "");
}

// Claims the single advert slot shared by interstitial and rewarded adverts. A true result must be
// followed by RunAdvert, whose close step frees the slot; otherwise each later advert fails as
// busy. The busy check comes first, so an advert that is both blocked and not ready is traced as
// busy.
bool DesktopShell::BeginAdvert(ShellView::AdvertKind kind, const std::string& placement, bool ready) {
    if (advertPlaying_) {
        TraceAd(KindName(kind), placement, "failed", "busy");
        return false;
    }
    if (!ready) {
        TraceAd(KindName(kind), placement, "failed", "not_ready");
        return false;
    }
    advertPlaying_ = true;
    return true;
}

void DesktopShell::RunAdvert(ShellView::AdvertKind kind, const std::string& placement,
                             std::function<void()> onStart, std::function<void(bool watched)> onClose) {
    // Captures copies because it runs long after RunAdvert has returned.
    auto close = [this, kind, placement, onClose](bool watched) {
        // Freed before onClose, so a handler of the close event can begin another advert.
        advertPlaying_ = false;
        TraceAd(KindName(kind), placement, "close", watched ? "watched" : "cancelled");
        onClose(watched);
    };
    Later(0.0, [this, kind, placement, onStart, close] {
        TraceAd(KindName(kind), placement, "start", "");
        onStart();
        const double seconds = settings_.adverts.seconds;
        if (view_) {
            // The view may hold its callback longer than the shell lives. The weak pointer expires
            // with the shell and is tested before anything reached through this.
            std::weak_ptr<const char> alive = alive_;
            view_->ShowAdvert(kind, placement, seconds, [this, alive, close](bool watched) {
                if (alive.expired()) return;
                // Queued again so that the close events are raised from Tick and not from within
                // the view's own code.
                Later(0.0, [close, watched] { close(watched); });
            });
            return;
        }
        // With no view, an interstitial counts as watched and a rewarded advert follows the
        // setting. If it starts in a tick at 10 and lasts 5 seconds, it closes at the first tick
        // from 15 on.
        const bool watched = kind == ShellView::AdvertKind::Interstitial || settings_.adverts.rewardedWatched;
        Later(seconds, [close, watched] { close(watched); });
    });
}

void DesktopShell::ShowInterstitial(const std::string& placement) {
    // A refused advert raises neither start nor stop; the trace alone records why.
    if (!BeginAdvert(ShellView::AdvertKind::Interstitial, placement, settings_.adverts.interstitialReady))
        return;
    RunAdvert(
        ShellView::AdvertKind::Interstitial, placement, [this] { events().onInterstitialStart.Raise(); },
        [this](bool) { events().onInterstitialStop.Raise(); });
}

void DesktopShell::PlayGetFreeRewardVideo(const std::string& getFreeLockKey, bool removeThisGetFreeUnlocked) {
    // Done before the readiness check, so the old unlock is gone even when the advert cannot
    // start.
    if (removeThisGetFreeUnlocked) unlocked_.erase(getFreeLockKey);
    if (!BeginAdvert(ShellView::AdvertKind::Rewarded, getFreeLockKey, settings_.adverts.rewardedReady))
        return;
    const std::string key = getFreeLockKey;
    RunAdvert(
        ShellView::AdvertKind::Rewarded, key,
        [this, key] { events().OnGetFreeRewardVideoStart.Raise(key, false); },
        [this, key](bool watched) {
            // Inserted before the event is raised, so a handler that asks IsGetFreeUnlocked sees
            // the new state. A cancelled advert leaves the set as it was.
            if (watched) unlocked_.insert(key);
            events().OnGetFreeRewardVideoClose.Raise(key, watched);
        });
}

bool DesktopShell::IsGetFreeUnlocked(const std::string& getFreeLockKey) {
    return unlocked_.count(getFreeLockKey) > 0;
}

void DesktopShell::ShowCrossPromo(float, float, float, float, float, bool, const std::string&) {
    Log(engine::LogType::Warning, "the desktop has no cross-promotion view");
}

void DesktopShell::AnswerIdentity() {
    // The outcome is picked now and sent at a later tick; the pointer stays valid because both
    // names are string literals.
    const char* answer = settings_.identity.succeeds ? "IdAuthSuccess" : "IdAuthFailed";
    Later(0.0, [answer] { SendToObject(kAntiAddictReceiver, answer); });
}

void DesktopShell::MedDoIdAuth() {
    AnswerIdentity();
}

// The request is neither read nor logged: the configured outcome decides, exactly as in
// MedDoIdAuth.
void DesktopShell::DoIdAuth(const std::string& /*request*/) {
    AnswerIdentity();
}

void DesktopShell::ClearData() {
    // Removes nothing here; it just reports completion at a later tick to the receiver that also
    // gets the identity answers.
    Later(0.0, [] { SendToObject(kAntiAddictReceiver, "ClearDataFinish"); });
}

}  // namespace shell
