#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shell/NativeShell.h"
#include "shell/ShellSettings.h"
#include "shell/ShellView.h"

namespace shell {

// The native shell of the desktop build. Device facts and packaging answers come from the settings;
// the device id is kept in the data folder; addresses open with the desktop's opener; adverts are
// simulated (start, then close after the configured seconds); remote-configuration values are written
// into the preference store after the configured delay; the real-name service answers as configured.
class DesktopShell final : public NativeShell {
public:
    using Launcher = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;

    struct Environment {
        std::filesystem::path dataDir;
        std::filesystem::path assetsRoot;
        // False in headless runs: addresses are recorded and logged but not opened.
        bool openUrls = true;
        // How a program is started; empty: ProcessLauncher::Spawn.
        Launcher launcher;
    };

    static constexpr const char* kUrlOpener = "xdg-open";
    static constexpr int kActionMoreGames = 7000;
    static constexpr int kActionRealNameWindow = 8001;
    static constexpr int kActionRatingReward = 148;

    DesktopShell(ShellSettings settings, Environment environment);
    ~DesktopShell() override;

    // The on-screen side (toasts, advert panels); null for headless runs.
    void SetView(std::shared_ptr<ShellView> view) { view_ = std::move(view); }
    const ShellSettings& settings() const { return settings_; }

    // What the shell has been asked to do.
    const std::vector<std::string>& messages() const { return messages_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    const std::vector<std::string>& scheduledNotifications() const { return notifications_; }
    bool notificationsRegistered() const { return notificationsRegistered_; }
    const std::vector<int>& vibrations() const { return vibrations_; }
    bool bannerShown() const { return bannerShown_; }
    bool advertPlaying() const { return advertPlaying_; }

    void Tick(double now) override;

    void Start(const std::string& packageName) override;
    void SetTandeoNativeAndroidVersion(int version) override;
    std::string GetChannelName() override { return settings_.channel; }
    std::string GetDeviceUID() override;
    std::string GetDeviceModelName() override { return settings_.deviceModel; }
    std::string GetDeviceOSFullname() override;
    std::string GetDeviceType() override { return settings_.deviceModel; }
    bool IsNetworkAvailable() override { return settings_.network != ShellSettings::Network::Off; }
    bool IsWifiNetworkAvailable() override { return settings_.network == ShellSettings::Network::Wifi; }
    bool IsAndroidNotchSupport() override { return settings_.notch; }
    std::string GetCachesFolderPath(const std::string& folder) override;
    std::string ReadStreamingAssetsFileAllText(const std::string& path) override;
    // The desktop has no social service: the sign-in succeeds at once.
    void AuthenticateLocalUser(std::function<void(bool success)> onResult) override {
        if (onResult) onResult(true);
    }

    void ShowMessageBox(const std::string& titleAndMessage) override;
    void OpenURL(const std::string& url, bool openInApp) override;
    void SharePhoto(const std::string& photoFileName, const std::string& description,
                    const std::string& socialId) override;
    void FirstTimeRating(const std::string& title, const std::string& msg,
                         const std::string& rateUrl) override;

    void RegisterNotification() override;
    void ClearAllLocalNotifications() override;
    void AddCommonLocalNotifications(const std::string& morrowMsg, const std::string& day357Msg,
                                     const std::string& day468Msg) override;
    void PlayUIImpactFeedback(int type) override { vibrations_.push_back(type); }
    void CallAction_Void(int actionType, const std::string& param) override;
    std::string CallAction_Retstr(int actionType, const std::string& param) override;

    int GetGDPRAdsConsent() override { return settings_.consentStatus; }
    void setGDPRAdsConsent(int /*consent*/) override {}
    bool IsAuditPackage() override { return settings_.auditPackage; }
    bool IsDomesticAdPackage() override { return settings_.domesticPackage; }

    void StartBanner() override {}
    void ShowBanner(int adPos) override;
    void HideAds() override;
    bool IsInterstitialReady() override { return settings_.adverts.interstitialReady; }
    void ShowInterstitial(const std::string& placement) override;
    bool IsGetFreeRewardVideoReady(bool /*flag*/, const std::string& /*key*/) override {
        return settings_.adverts.rewardedReady;
    }
    void PlayGetFreeRewardVideo(const std::string& getFreeLockKey, bool removeThisGetFreeUnlocked) override;
    bool IsGetFreeUnlocked(const std::string& getFreeLockKey) override;
    bool IsCrossPromoReady() override { return false; }
    void ShowCrossPromo(float x, float y, float width, float height, float rotation, bool feedList,
                        const std::string& titleFontColor) override;
    void HideCrossPromo(bool /*feedList*/) override {}

    bool IsAllowIdAuth() override { return settings_.identity.allowIdAuth; }
    void MedDoIdAuth() override;
    bool IsAllowWriteOff() override { return settings_.identity.allowWriteOff; }
    void DoIdAuth(const std::string& request) override;
    void ClearData() override;

private:
    struct Pending {
        double due;
        std::function<void()> run;
    };
    // Runs `run` at the first tick at least `delay` seconds from now (never within the current call).
    void Later(double delay, std::function<void()> run);
    void WriteRemoteConfig();
    bool BeginAdvert(ShellView::AdvertKind kind, const std::string& placement, bool ready);
    void RunAdvert(ShellView::AdvertKind kind, const std::string& placement, std::function<void()> onStart,
                   std::function<void(bool watched)> onClose);
    void AnswerIdentity();

    ShellSettings settings_;
    Environment env_;
    std::shared_ptr<ShellView> view_;
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
    std::vector<Pending> pending_;
    double now_ = 0.0;
    bool started_ = false;
    double startTime_ = 0.0;
    bool remotePending_ = false;
    std::string deviceId_;
    std::vector<std::string> messages_;
    std::vector<std::string> openedUrls_;
    std::vector<std::string> notifications_;
    bool notificationsRegistered_ = false;
    std::vector<int> vibrations_;
    bool bannerShown_ = false;
    bool advertPlaying_ = false;
    std::set<std::string> unlocked_;
};

}  // namespace shell
