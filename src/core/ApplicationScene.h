#pragma once

#include "core/GameData.h"
#include "core/GameModeType.h"
#include "platform/ZephApplication.h"

namespace engine {
class Routine;
}  // namespace engine

namespace rv {

// The consent status the native service reports (ZephUtils::GetGDPRAdsConsent).
enum class GDPRConsentStatus { SDK_NOT_INITIALIZED = 0, HAS_USER_CONSENT = 1, NO_USER_CONSENT = 2 };

// The application object of the first scene; lives for the whole run. Its creation brings the services
// up in a fixed order, settles the A/B game mode, starts the consent query and creates the window
// manager; the launch window does the rest. It also schedules the reminders when the app loses focus.
// Callable by name: "InitRemoteAB" (the delayed call when remote configuration is not ready).
class ApplicationScene : public ZephApplication {
    RV_COMPONENT(ApplicationScene, ZephApplication)
public:
    static constexpr const char* kWindowRootAsset = "UI/UIRoot";
    // Set to 1 by the tracking client when it first starts on a device.
    static constexpr const char* kTrackingInstallKey = "_KRV_INSTALL";
    static constexpr float kRemoteConfigDelay = 3.0f;
    // Re-queries of the consent status after the first, and the wait after each.
    static constexpr int kConsentRetries = 6;
    static constexpr float kConsentPollSeconds = 0.5f;
    // A/B configuration versions: the A/B version number (1060) plus the game mode's number.
    static constexpr int kVersionDefault =
        GameData::DEFAULT_AB_VERSION() + static_cast<int>(GameModeType::Mode_Default);
    static constexpr int kVersionB = GameData::DEFAULT_AB_VERSION() + static_cast<int>(GameModeType::Mode_B);
    static constexpr int kVersionC = GameData::DEFAULT_AB_VERSION() + static_cast<int>(GameModeType::Mode_C);
    static constexpr const char* kNotifyNextDay = "notify:nextday";
    static constexpr const char* kNotifyThirdDay = "notify:thirdday";
    static constexpr const char* kNotifyFourthDay = "notify:fourthday";

    // False while the start-up consent query runs, true once it has finished.
    static bool GetGDPRFinish;

    // Service start: the native service, the language, the social sign-in, remote configuration (now or
    // in 3 s), the attribution sink.
    void Initialize();
    // Applies the remote A/B values (players in the test only), then adds the per-run components and
    // starts the tracking client.
    void InitRemoteAB();
    // Forces the game mode of a configuration version: 1060 Default, 1061 B, 1062 C, else OldUser.
    static void SetABType(int version);
    void InitGameComponent();
    // Starts the tracking client with the deployment's tracking id and signing key.
    void InitKRV();
    // Asks for the consent status up to seven times, 0.5 s apart; stores the EU-user flag when the
    // service says consent is needed, then sets GetGDPRFinish and starts the banner.
    engine::Routine GetGDPRInfo();

    // Focus lost: the three reminders are scheduled again; focus gained: they are cleared.
    void OnApplicationFocus(bool hasFocus) override;
    // Back from the background: app activation for the analytics sink.
    void OnApplicationPause(bool paused) override;

protected:
    void SuperOnAwake() override;
};

}  // namespace rv
