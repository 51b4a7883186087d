/*
 * Brings the game up when the application object awakes, then reacts to focus and pause changes.
 * SuperOnAwake settles whether the player is in the A/B test, then Initialize starts the services
 * and reaches InitRemoteAB, at once or by a delayed call. InitRemoteAB picks the game mode, adds
 * the components and starts the tracking client. Beside this, the consent query runs as a routine
 * and ends by starting the banner. The steps share static state in GameData and AdsManager, so
 * their order matters.
 */
#include "core/ApplicationScene.h"

#include <chrono>
#include <ctime>
#include <string>

#include <fmt/format.h>

#include "ads/AdsManager.h"
#include "core/DeploySettings.h"
#include "core/GameClock.h"
#include "core/GameData.h"
#include "core/GameSetting.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/Prefab.h"
#include "engine/storage/PlayerPrefs.h"
#include "level/LevelDataManager.h"
#include "level/LevelSetting.h"
#include "localization/MessageTemplate.h"
#include "localization/LanguageChoice.h"
#include "localization/SettingAsset.h"
#include "platform/NativeBridge.h"
#include "platform/ZephUtils.h"
#include "skins/SkinManager.h"
#include "telemetry/AttributionEventHelper.h"
#include "telemetry/ExceptionHandler.h"
#include "telemetry/KorvathHelper.h"
#include "telemetry/RemoteConfig.h"
#include "telemetry/SocialEventHelper.h"
#include "ui/UIManager.h"
#include "villa/RoomDataManager.h"

namespace rv {

RV_REGISTER_TYPE(ApplicationScene)

bool ApplicationScene::GetGDPRFinish = false;

namespace {

constexpr int kNativeAndroidVersion = 2;

// The local wall-clock time as "2024-05-01 13:04:05".
std::string NowText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(GameClock::Now());
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

// A reminder text; the key itself (logged) when the table has none.
std::string NotificationText(const char* key) {
    if (auto message = MessageTemplate::Tem(key)) return message->Text;
    engine::Debug::LogError(std::string("ApplicationScene: no notification text for '") + key + "'");
    return key;
}

void SignInLocalUser() {
    auto report = [](bool success) {
        engine::Debug::Log(std::string("*** Authenticate: success = ") + (success ? "True" : "False"));
    };
    if (shell::NativeShell* s = NativeBridge::Call("AuthenticateLocalUser")) {
        s->AuthenticateLocalUser(report);
    } else {
        report(false);
    }
}

}  // namespace

void ApplicationScene::Describe(engine::TypeBuilder<ApplicationScene>& b) {
    // Initialize passes this name to Invoke as a string, so the two spellings must stay the same;
    // the compiler does not check one against the other.
    b.Method("InitRemoteAB", &ApplicationScene::InitRemoteAB);
}

void ApplicationScene::SuperOnAwake() {
    engine::Logger::Instance().SetOutputEnabled(false);

    if (GameSetting::AppPlatform() != PlatformVersion::International) {
        // The install key has to be read before Initialize: that can reach InitKRV in the same
        // call, and once the tracking client has set the key to 1, a first launch no longer looks
        // like one.
        if (engine::PlayerPrefs::GetInt(kTrackingInstallKey, 0) != 1) GameData::SetABInitVersion();
        GameData::SetUserABTest(false);
        GameData::InitABType(GameModeType::Mode_B);
        AdsManager::InterstitialGapTime = 0;
    } else {
        GameData::SetUserABTest(true);
    }

    // The test flag must be set by now, since InitRemoteAB may run inside this call and reads it
    // to decide whether remote values apply. The consent query follows because it asks the native
    // service that Initialize starts.
    Initialize();
    StartCoroutine(GetGDPRInfo());
    GameData::SetLogin();
    engine::Input::SetMultiTouchEnabled(false);

    if (!UIManager::Instance()) {
        engine::Engine& e = gameObject().world().engine();
        const auto root = engine::Prefab::Load(e.assets(), kWindowRootAsset);
        if (!root || !engine::Prefab::Instantiate(*root))
            engine::Debug::LogError(std::string("ApplicationScene: the window manager '") + kWindowRootAsset +
                                    "' could not be created");
    }
    // The anti-addiction controller is created here once it exists.
}

void ApplicationScene::Initialize() {
    const DeploySettings& deploy = DeploySettings::Current();
    ZephUtils::Start(deploy.applicationId);
    SettingAsset::ApplyPackageLanguage();
    LanguageChoice::ApplyAtStart();
    SignInLocalUser();

    // InitRemoteAB runs on exactly one of these paths, which matters because each call adds the
    // components again. It comes before AdsManager::Init on the direct path and after it on the
    // delayed one, so neither may rely on the other.
    if (RemoteConfig::IsInited()) {
        engine::Debug::Log("Remote Config Inited. Go Ahead.");
        InitRemoteAB();
    } else {
        engine::Debug::Log("Remote Config Not Inited. Delay Init.");
        Invoke("InitRemoteAB", kRemoteConfigDelay);
    }

    AttributionEventHelper::Init(deploy.attributionToken, deploy.attributionToken);
    ZephUtils::SetTandeoNativeAndroidVersion(kNativeAndroidVersion);
    AdsManager::Init();
}

void ApplicationScene::InitRemoteAB() {
    if (GameData::GetUserABTest()) {
        const int interstitialTimer = RemoteConfig::GetRemoteConfigIntValue("interstitial_timer");
        const int confversion = RemoteConfig::GetRemoteConfigIntValue("confversion");
        const int lastconfversion = RemoteConfig::GetRemoteConfigIntValue("lastconfversion");
        SetABType(confversion);
        // The second version counts only when the first left the mode at OldUser: 1061 then 1062
        // gives B, while 0 then 1062 gives C.
        if (GameData::ABGameType() == GameModeType::Mode_OldUser) SetABType(lastconfversion);
        AdsManager::InterstitialGapTime = interstitialTimer;
    }
    InitGameComponent();
    InitKRV();
}

void ApplicationScene::SetABType(int version) {
    // OldUser doubles as the answer for an unknown version, such as 1063, and InitRemoteAB relies
    // on that to try its second value.
    GameModeType mode = GameModeType::Mode_OldUser;
    switch (version) {
        case kVersionDefault:
            mode = GameModeType::Mode_Default;
            break;
        case kVersionB:
            mode = GameModeType::Mode_B;
            break;
        case kVersionC:
            mode = GameModeType::Mode_C;
            break;
        default:
            break;
    }
    GameData::InitABType(mode);
}

void ApplicationScene::InitGameComponent() {
    engine::Object& self = gameObject();
    // In this order, each starting its work when added.
    self.AddComponent<ExceptionHandler>();
    self.AddComponent<AdsManager>();
    self.AddComponent<LevelDataManager>();
    self.AddComponent<SkinManager>();
    self.AddComponent<RoomDataManager>();

    // A player who has finished every level keeps the counter.
    const int levelCount = static_cast<int>(LevelSetting::Instance()->Levels().size());
    if (GameData::GetLevelIndex() < levelCount) GameData::SetLevelClearTimes(true);
}

void ApplicationScene::InitKRV() {
    const DeploySettings& deploy = DeploySettings::Current();
    KorvathHelper::Init(deploy.trackingAppId, deploy.signingKey);
    KorvathHelper::TriggerAppStartEvent();
}

engine::Routine ApplicationScene::GetGDPRInfo() {
    GetGDPRFinish = false;
    int tries = 0;
    auto status = static_cast<GDPRConsentStatus>(ZephUtils::GetGDPRAdsConsent());
    // One query is made before the loop and up to six inside it, each of those followed by a wait,
    // so a service that never becomes ready takes about 6 x 0.5 = 3 s. The answer is tested before
    // the retry limit, so the seventh still counts. Giving up also sets the flag and starts the
    // banner.
    for (;;) {
        if (status == GDPRConsentStatus::NO_USER_CONSENT) {
            engine::Debug::Log("===========GDPR User=====");
            GameData::SetGDPR_EUUser(1);
            break;
        }
        if (status == GDPRConsentStatus::HAS_USER_CONSENT || tries >= kConsentRetries) break;
        // Not initialised yet (or an unknown answer): ask again and look at the answer after the wait.
        status = static_cast<GDPRConsentStatus>(ZephUtils::GetGDPRAdsConsent());
        ++tries;
        co_await engine::WaitForSeconds(kConsentPollSeconds);
    }
    GetGDPRFinish = true;
    ZephUtils::StartBanner();
}

void ApplicationScene::OnApplicationFocus(bool hasFocus) {
    if (instance() != this) return;
    // Clearing on both changes keeps repeated focus losses from piling up reminders: each loss
    // first clears the old set, then adds one new set.
    ZephUtils::ClearAllLocalNotifications();
    if (!hasFocus) {
        ZephUtils::AddCommonLocalNotifications(NotificationText(kNotifyNextDay),
                                               NotificationText(kNotifyThirdDay),
                                               NotificationText(kNotifyFourthDay));
        engine::Debug::Log("ApplicationScene--------进入后台 " + NowText());
    } else {
        engine::Debug::Log("ApplicationScene--------进入前台 " + NowText());
    }
}

void ApplicationScene::OnApplicationPause(bool paused) {
    // The base class hears of each pause change, even on an object that is not the current
    // instance; only the tracking below is limited to that one.
    ZephApplication::OnApplicationPause(paused);
    if (instance() != this) return;
    if (!paused) SocialEventHelper::TrackAppActivateEvent();
}

}  // namespace rv
