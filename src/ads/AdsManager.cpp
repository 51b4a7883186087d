/*
 * Decides whether an interstitial, a rewarded video, a feed view or a cross-promotion view may be
 * shown, passes accepted requests to the platform layer and reports the outcome to tracking. A
 * video request leaves its type and callbacks in class-wide state; the native start, close and
 * click events come back later, read that type and use up the callbacks. Those events arrive only
 * after Init has subscribed to them. The two promotion views share one path that checks, measures
 * and shows them, and they report their play at once instead of waiting for an event.
 */
#include "ads/AdsManager.h"

#include <chrono>
#include <cmath>
#include <string_view>
#include <utility>

#include "ads/EActionType.h"
#include "ads/EAdsType.h"
#include "core/GameData.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/math/Vector2.h"
#include "engine/scene/SceneManager.h"
#include "engine/trace/Trace.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "localization/LocalizationSetting.h"
#include "platform/Common.h"
#include "platform/CrossPromoView.h"
#include "platform/ZephUtils.h"
#include "telemetry/ADS_FAILED.h"
#include "telemetry/KorvathHelper.h"
#include "telemetry/SocialEventHelper.h"
#include "ui/UIManager.h"

namespace rv {

RV_REGISTER_TYPE(AdsManager)

namespace {

// Matched against the number that the native click event carries, so a value can change only
// together with its sender.
constexpr int kClickBanner = 1;
constexpr int kClickInterstitial = 2;
constexpr int kClickRewarded = 3;
constexpr int kClickCross = 4;
constexpr int kClickFeed = 6;

// The native events Init subscribed to, so that a second Init does not subscribe twice.
struct Subscription {
    // Only compared with the current shell's address and never dereferenced, because the shell it
    // came from may be gone. Null means that nothing is subscribed.
    shell::ShellEvents* events = nullptr;
    std::uint64_t interstitialStart = 0;
    std::uint64_t interstitialStop = 0;
    std::uint64_t rewardStart = 0;
    std::uint64_t rewardClose = 0;
    std::uint64_t feedStart = 0;
    std::uint64_t feedStop = 0;
    std::uint64_t click = 0;
};

Subscription& TheSubscription() {
    static Subscription subscription;
    return subscription;
}

std::string Name(EAdsType type) {
    return std::string(ToString(type));
}

int Action(EActionType action) {
    return static_cast<int>(action);
}

// The text goes to the trace, while tracking gets the enum itself. With no default case the
// compiler can warn about a new reason that has no text; the last return covers values outside the
// enum.
const char* ReasonText(ADS_FAILED reason) {
    switch (reason) {
        case ADS_FAILED::None:
            return "";
        case ADS_FAILED::NetworkNotReachable:
            return "network_not_reachable";
        case ADS_FAILED::NotReady:
            return "not_ready";
        case ADS_FAILED::UserCancel:
            return "user_cancel";
        case ADS_FAILED::Timeout:
            return "timeout";
        case ADS_FAILED::Cooldown:
            return "cooldown";
    }
    return "";
}

// The game's own refusals; what the device shows is traced by the native service.
void TraceRefusal(const char* kind, std::string_view placement, const char* result) {
    engine::Trace::Event("ad",
                         {{"kind", kind}, {"placement", placement}, {"phase", "refused"}, {"result", result}});
}

// Empties the handle before calling it. The callback therefore runs at most once, and if it makes
// a new request that stores another callback in the same handle, that one is not wiped afterwards.
void RunOnce(std::function<void()>& handle) {
    if (auto run = std::exchange(handle, nullptr)) run();
}

void ShowTip(const char* key) {
    if (UIManager* ui = UIManager::Instance()) {
        ui->CreatFloatingTips(LocalizationSetting::GetString(key));
    } else {
        // The untranslated key is logged, so a tip that could not be shown can still be traced to
        // its cause.
        engine::Debug::LogWarning(std::string("AdsManager: no window manager for the tip ") + key);
    }
}

// A world point on the screen as the UI camera sees it (an overlay canvas draws in screen units).
engine::Vector2 ScreenPoint(const engine::Transform& t) {
    const engine::Vector3 p = t.position();
    if (UIManager* ui = UIManager::Instance(); ui && ui->m_Camera.get()) {
        const engine::Vector3 s = ui->m_Camera->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    return {p.x, p.y};
}

// x and y are fractions of the canvas, width and height are fractions of the screen, and rotation
// is the negated z angle of the placement. x or y stays 0 when the canvas has no size in that
// direction.
struct ViewRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    float rotation = 0;
};

// The placement in the view's normalised units: the rectangle's anchored position against the canvas,
// the size from the anchors a-b (width) and b-c (height) on the screen.
ViewRect PlaceView(const engine::RectTransform& tran, const engine::Transform& a, const engine::Transform& b,
                   const engine::Transform& c, bool rotated) {
    float canvasWidth = static_cast<float>(engine::Screen::width());
    float canvasHeight = static_cast<float>(engine::Screen::height());
    if (UIManager* ui = UIManager::Instance(); ui && ui->m_CanvasRect.get()) {
        const engine::Vector2 size = ui->m_CanvasRect->rect().size();
        canvasWidth = size.x;
        canvasHeight = size.y;
    }
    // At least 1, so the divisions below hold even when the screen reports no size.
    const float screenWidth = static_cast<float>(std::max(engine::Screen::width(), 1));
    const float screenHeight = static_cast<float>(std::max(engine::Screen::height(), 1));
    ViewRect r;
    const engine::Vector2 anchored = tran.anchoredPosition();
    // The anchored x counts from the middle of the canvas, so half the width is added; y gets no
    // such shift. On a 720 x 1280 canvas, an anchored position of (90, 320) gives x = (360 + 90) /
    // 720 = 0.625 and y = 320 / 1280 = 0.25.
    if (canvasWidth > 0) r.x = (canvasWidth * 0.5f + anchored.x) / canvasWidth;
    if (canvasHeight > 0) r.y = anchored.y / canvasHeight;
    const engine::Vector2 pa = ScreenPoint(a);
    const engine::Vector2 pb = ScreenPoint(b);
    const engine::Vector2 pc = ScreenPoint(c);
    r.rotation = -tran.transform().eulerAngles().z;
    // On a turned placement the difference along one axis understates an edge. An a-b edge 360
    // long and turned by 90 degrees has an x difference of 0, but its length still gives 360 / 720
    // = 0.5 of the screen width.
    if (rotated && r.rotation != 0.0f) {
        r.width = (pb - pa).Magnitude() / screenWidth;
        r.height = (pc - pb).Magnitude() / screenHeight;
    } else {
        r.width = std::abs(pb.x - pa.x) / screenWidth;
        r.height = std::abs(pc.y - pb.y) / screenHeight;
    }
    return r;
}

}  // namespace

void AdsManager::Describe(engine::TypeBuilder<AdsManager>&) {}

void AdsManager::Awake() {
    // The lambda captures nothing and works on the class-wide handle, which is emptied as it runs:
    // a callback set for a scene load fires at the next load only. The connection is kept for
    // OnDestroy.
    sceneLoadedConnection_ = gameObject().world().engine().scenes().sceneLoaded.Connect([](const std::string&) {
        RunOnce(OnSceneLoadAds);
    });
}

void AdsManager::OnDestroy() {
    // Without this, each destroyed manager would leave its handler connected to the scene manager.
    gameObject().world().engine().scenes().sceneLoaded.Disconnect(sceneLoadedConnection_);
}

// Can be called again: on the same shell the old handlers are removed first, otherwise each event
// would be tracked twice. It also restarts the interstitial gap, so pacing counts from here until
// the first ad.
void AdsManager::Init() {
    s_last_show_ads_time = GameClock::Now();
    Subscription& sub = TheSubscription();
    shell::ShellEvents& events = ZephUtils::Events();
    // With another shell the stored ids belong to a different events object, so they are simply
    // overwritten below.
    if (sub.events == &events) {
        events.onInterstitialStart.Disconnect(sub.interstitialStart);
        events.onInterstitialStop.Disconnect(sub.interstitialStop);
        events.OnGetFreeRewardVideoStart.Disconnect(sub.rewardStart);
        events.OnGetFreeRewardVideoClose.Disconnect(sub.rewardClose);
        events.OnFeedListStart.Disconnect(sub.feedStart);
        events.OnFeedListStop.Disconnect(sub.feedStop);
        events.onAdsClick.Disconnect(sub.click);
    }
    sub.events = &events;
    sub.interstitialStart = events.onInterstitialStart.Connect([] { OnInserAdsStart(); });
    sub.interstitialStop = events.onInterstitialStop.Connect([] { OnInserAdsClose(); });
    sub.rewardStart = events.OnGetFreeRewardVideoStart.Connect(
        [](const std::string& key, bool rewarded) { OnRewardAdsStart(key, rewarded); });
    sub.rewardClose = events.OnGetFreeRewardVideoClose.Connect(
        [](const std::string& key, bool rewarded) { OnRewardAdsClose(key, rewarded); });
    sub.feedStart = events.OnFeedListStart.Connect([] { OnFeedListStart(); });
    sub.feedStop = events.OnFeedListStop.Connect([] { OnFeedListStop(); });
    sub.click = events.onAdsClick.Connect([](int action) { OnAdsClick(action); });
    // Comes last, so the handlers are already connected when the banner starts.
    ZephUtils::StartBanner();
}

// Puts the class-wide state back to fixed values, so one test does not see the ads of another; a
// new state field needs a line here too. The subscription is forgotten and not disconnected, so
// the next Init should meet a new shell: on the same one it would add a second set of handlers.
void AdsManager::ResetForTests() {
    // The old shell's events may be gone: forget them without touching them.
    TheSubscription() = {};
    OnSceneLoadAds = nullptr;
    IsPlayingInterstitial = false;
    InterstitialType = EInterstitialType::GameWin;
    s_last_show_ads_time = GameClock::Now();
    InterstitialGapTime = 15;
    InterstitialStartLevel = 1;
    InsertCloseHandle = nullptr;
    InsertStartHandle = nullptr;
    IsPlayingFreeRewardVideo = false;
    m_RewardVideoType = ERewardVideoType::GamePlaySkip;
    RewardStartHandle = nullptr;
    RewardCloseHandle = nullptr;
    m_NativeType = {};
    b_NativeIsOpening = false;
    m_CrossType = {};
    b_CrossIsOpening = false;
}

void AdsManager::ShowBanner() {
    Common::ShowBanner(Common::kBannerBottom);
}

void AdsManager::HideBanner() {
    Common::HideAds();
}

// The time is in seconds, as ShowInterstitial compares it with an elapsed time in seconds.
void AdsManager::InitInterstitialGapTime(int time) {
    InterstitialGapTime = time;
}

void AdsManager::ResetInterstitialTimer() {
    s_last_show_ads_time = GameClock::Now();
}

// The checks run in a fixed order: level, ad already playing, network, gap, readiness. Below the
// start level neither callback runs, so the caller has to continue by itself. The later refusals
// call onInsertClose before this method returns, so a caller that waits for the close goes on as
// if the ad had ended.
void AdsManager::ShowInterstitial(EInterstitialType from, std::function<void()> onInsertStart,
                                  std::function<void()> onInsertClose) {
    if (GameData::GetLevelIndex() < InterstitialStartLevel) {
        TraceRefusal("interstitial", ToString(from), "level_gate");
        return;
    }
    if (IsPlayingInterstitial || IsPlayingFreeRewardVideo) {
        TraceRefusal("interstitial", ToString(from), "busy");
        if (onInsertClose) onInsertClose();
        return;
    }
    // Set after the busy check, so the type of an ad still playing is not replaced, and before the
    // other checks, because FailInterstitial reports this field.
    InterstitialType = from;
    KorvathHelper::SetAdsGameState();

    if (!ZephUtils::IsNetworkAvailable()) {
        FailInterstitial(ADS_FAILED::NetworkNotReachable, onInsertClose);
        return;
    }
    const double since = std::chrono::duration<double>(GameClock::Now() - s_last_show_ads_time).count();
    // The elapsed time must exceed the gap: with a gap of 15, a request at exactly 15 seconds is
    // still early and one at 15.1 passes.
    const bool paced = since > static_cast<double>(InterstitialGapTime);
    // An early request is refused only while both GDPR settings read true. If either is false, it
    // goes on to the readiness check.
    if (!paced && GameData::GetGDPR_ADS() && GameData::GetGDPR_Analytics()) {
        FailInterstitial(ADS_FAILED::Cooldown, onInsertClose);
        return;
    }
    if (!ZephUtils::IsInterstitialReady()) {
        FailInterstitial(ADS_FAILED::NotReady, onInsertClose);
        return;
    }
    // Moved only after the last refusal, since FailInterstitial still needs the local
    // onInsertClose. They are stored before the show call, so a start reported from inside that
    // call would find them.
    InsertStartHandle = std::move(onInsertStart);
    InsertCloseHandle = std::move(onInsertClose);
    // The gap restarts at the request as well as at the start and close, so requests stay spaced
    // even if the device never reports a start.
    ResetInterstitialTimer();
    Common::ShowInterstitial(std::string(ToString(from)));
}

// Relies on InterstitialType already holding the refused request's type. The close callback comes
// as a parameter because the stored handles are not touched by a refusal.
void AdsManager::FailInterstitial(ADS_FAILED reason, const std::function<void()>& onInsertClose) {
    TraceRefusal("interstitial", ToString(InterstitialType), ReasonText(reason));
    KorvathHelper::TrackADS(Name(EAdsType::interstitial), Action(EActionType::Fail),
                            static_cast<int>(InterstitialType), reason);
    if (onInsertClose) onInsertClose();
}

void AdsManager::OnInserAdsStart() {
    KorvathHelper::TrackADS(Name(EAdsType::interstitial), Action(EActionType::Play),
                            static_cast<int>(InterstitialType), ADS_FAILED::None);
    RunOnce(InsertStartHandle);
    ResetInterstitialTimer();
    // Raised by the native start and not by the request, so a request that never plays cannot make
    // later ones count as busy.
    IsPlayingInterstitial = true;
}

void AdsManager::OnInserAdsClose() {
    KorvathHelper::TrackADS(Name(EAdsType::interstitial), Action(EActionType::Finish),
                            static_cast<int>(InterstitialType), ADS_FAILED::None);
    RunOnce(InsertCloseHandle);
    // Restarting at the close makes the gap count from the end of the ad, so a long ad does not
    // use it up.
    ResetInterstitialTimer();
    IsPlayingInterstitial = false;
}

// Returns true once the video is handed to the platform. On false neither callback runs, unlike a
// refused interstitial, so the caller must act on the result. The type and callbacks are stored
// before the play call, because the native events read them from there.
bool AdsManager::ShowRewardAds(ERewardVideoType type, std::function<void()> onRewardStart,
                               std::function<void(bool)> onRewardClose) {
    m_RewardVideoType = type;
    RewardStartHandle = std::move(onRewardStart);
    RewardCloseHandle = std::move(onRewardClose);
    KorvathHelper::SetAdsGameState();

    const std::string name(ToString(type));
    const bool reachable = ZephUtils::IsNetworkAvailable();
    // Readiness is asked only when the network is reachable; offline, the request is refused
    // without asking.
    if (reachable && ZephUtils::IsGetFreeRewardVideoReady(false, "")) {
        ZephUtils::PlayGetFreeRewardVideo(name, true);
        return true;
    }
    // A refused request's callbacks never run, even if a stray native close arrives later.
    RewardStartHandle = nullptr;
    RewardCloseHandle = nullptr;
    // The same flag picks the reason and the tip, so the player, the trace and the tracking are
    // all told the same cause.
    const ADS_FAILED reason = reachable ? ADS_FAILED::NotReady : ADS_FAILED::NetworkNotReachable;
    ShowTip(reachable ? kNotReadyTipKey : kNoNetworkTipKey);
    TraceRefusal("rewarded", name, ReasonText(reason));
    KorvathHelper::TrackADS(Name(EAdsType::rewardedVideo), Action(EActionType::Fail), static_cast<int>(type),
                            reason);
    return false;
}

void AdsManager::OnRewardAdsStart(const std::string& /*lockKey*/, bool /*rewarded*/) {
    // From here until the close, ShowInterstitial refuses requests as busy.
    IsPlayingFreeRewardVideo = true;
    const std::string name(ToString(m_RewardVideoType));
    KorvathHelper::TrackADS(Name(EAdsType::rewardedVideo), Action(EActionType::Play),
                            static_cast<int>(m_RewardVideoType), ADS_FAILED::None);
    SocialEventHelper::TrackRewardedVideoStart(
        name, KorvathHelper::KorvathHelperLevel(Name(EAdsType::rewardedVideo)));
    RunOnce(RewardStartHandle);
}

// Clears the playing flag first, so the close callback may ask for another ad. The callback comes
// last, after all tracking, because a new reward request from it would replace the type reported
// here.
void AdsManager::OnRewardAdsClose(const std::string& lockKey, bool /*rewarded*/) {
    IsPlayingFreeRewardVideo = false;
    // The reward depends on whether the platform says this key is unlocked, not on the flag that
    // came with the event.
    const bool earned = ZephUtils::IsGetFreeUnlocked(lockKey);
    const std::string name(ToString(m_RewardVideoType));
    const int level = KorvathHelper::KorvathHelperLevel(Name(EAdsType::rewardedVideo));
    if (earned) {
        KorvathHelper::TrackADS(Name(EAdsType::rewardedVideo), Action(EActionType::Finish),
                                static_cast<int>(m_RewardVideoType), ADS_FAILED::None);
        SocialEventHelper::TrackRewardedVideoRewardReceived(name, level);
    } else {
        KorvathHelper::TrackADS(Name(EAdsType::rewardedVideo), Action(EActionType::Fail),
                                static_cast<int>(m_RewardVideoType), ADS_FAILED::UserCancel);
    }
    // Sent for both outcomes: an earned reward gives finish, reward received and end, a cancelled
    // one gives fail and end.
    SocialEventHelper::TrackRewardedVideoEnd(name, level);
    // RunOnce takes callbacks without arguments, so its exchange is repeated here to pass the
    // result. A callback that calls ShowRewardAds again keeps the handle it has just stored.
    if (auto close = std::exchange(RewardCloseHandle, nullptr)) close(earned);
}

// A feed that starts while no native view is marked open, for example after HideNative, is hidden
// again. The true passed to Hide selects the feed view; HideCross passes false.
void AdsManager::OnFeedListStart() {
    if (b_NativeIsOpening) return;
    if (CrossPromoView* view = CrossPromoView::instance()) view->Hide(true);
}

// Nothing to update: the open flag follows ShowNative and HideNative, not this event.
void AdsManager::OnFeedListStop() {}

// The event carries only a code, so the click is credited to the type last remembered for that
// kind of ad. Code 3, for example, reports a click with m_RewardVideoType and sends a social event
// too.
void AdsManager::OnAdsClick(int action) {
    const int click = Action(EActionType::Click);
    switch (action) {
        case kClickBanner:
            // No type is remembered for the banner, so a constant is sent in its place.
            KorvathHelper::TrackADS(Name(EAdsType::banner), click, 1, ADS_FAILED::None);
            break;
        case kClickInterstitial:
            KorvathHelper::TrackADS(Name(EAdsType::interstitial), click, static_cast<int>(InterstitialType),
                                    ADS_FAILED::None);
            break;
        case kClickRewarded:
            KorvathHelper::TrackADS(Name(EAdsType::rewardedVideo), click, static_cast<int>(m_RewardVideoType),
                                    ADS_FAILED::None);
            SocialEventHelper::TrackRewardedVideoClick(
                std::string(ToString(m_RewardVideoType)),
                KorvathHelper::KorvathHelperLevel(Name(EAdsType::rewardedVideo)));
            break;
        case kClickCross:
            KorvathHelper::TrackADS(Name(EAdsType::showCross), click, static_cast<int>(m_CrossType),
                                    ADS_FAILED::None);
            break;
        case kClickFeed:
            KorvathHelper::TrackADS(Name(EAdsType::native), click, static_cast<int>(m_NativeType),
                                    ADS_FAILED::None);
            break;
        // Codes without a case, such as 5, are ignored.
        default:
            break;
    }
}

void AdsManager::ShowNative(ENativeType type, const engine::RectTransform* tran, const engine::Transform* a,
                            const engine::Transform* b, const engine::Transform* c,
                            const std::string& titleFontColor) {
    // The type and flag change only when the view was really shown. After a failed attempt, clicks
    // are still credited to the earlier type.
    if (ShowView(EAdsType::native, static_cast<int>(type), tran, a, b, c, titleFontColor)) {
        m_NativeType = type;
        b_NativeIsOpening = true;
    }
}

void AdsManager::HideNative() {
    // Lowered so that a feed start arriving after this call is caught by OnFeedListStart.
    b_NativeIsOpening = false;
    if (CrossPromoView* view = CrossPromoView::instance()) view->Hide(true);
}

void AdsManager::ShowCross(ECrossType type, const engine::RectTransform* tran, const engine::Transform* a,
                           const engine::Transform* b, const engine::Transform* c) {
    // Works as in ShowNative, but with its own type and flag, so clicks on the two views are
    // credited separately.
    if (ShowView(EAdsType::showCross, static_cast<int>(type), tran, a, b, c, {})) {
        m_CrossType = type;
        b_CrossIsOpening = true;
    }
}

// Returns true only after the view was told to show itself, which is the caller's sign to record
// it as open. A missing network or an unready view is tracked as a failed ad; a missing placement
// or anchor is a setup error and is only logged.
bool AdsManager::ShowView(EAdsType kind, int type, const engine::RectTransform* tran, const engine::Transform* a,
                          const engine::Transform* b, const engine::Transform* c,
                          const std::string& titleFontColor) {
    const std::string name = Name(kind);
    if (!ZephUtils::IsNetworkAvailable()) {
        KorvathHelper::TrackADS(name, Action(EActionType::Fail), type, ADS_FAILED::NetworkNotReachable);
        return false;
    }
    CrossPromoView* view = CrossPromoView::instance();
    if (!view || !view->IsReady()) {
        KorvathHelper::TrackADS(name, Action(EActionType::Fail), type, ADS_FAILED::NotReady);
        return false;
    }
    // Has to come before PlaceView, which takes references to all four.
    if (!tran || !a || !b || !c) {
        engine::Debug::LogError("AdsManager: the placement of the " + name + " view or an anchor is missing");
        return false;
    }
    // The feed view stays upright; the cross-promotion view follows the placement's rotation.
    const bool feed = kind == EAdsType::native;
    // A feed is drawn with rotation 0, so it is measured along the screen axes even when its
    // placement is turned.
    const ViewRect r = PlaceView(*tran, *a, *b, *c, !feed);
    // Tracked as played right here, whereas the video ads wait for the native start event.
    KorvathHelper::TrackADS(name, Action(EActionType::Play), type, ADS_FAILED::None);
    view->Show(r.x, r.y, r.width, r.height, feed ? 0.0f : r.rotation, feed, titleFontColor);
    return true;
}

void AdsManager::HideCross() {
    b_CrossIsOpening = false;
    if (CrossPromoView* view = CrossPromoView::instance()) view->Hide(false);
}

}  // namespace rv
