#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "shell/ShellEvents.h"

namespace shell {

// The native platform service as the game sees it: device facts, dialogs, links, notifications,
// adverts, consent and the real-name service. Implementations answer at once; later answers come as
// `events()` or as messages sent by method name to a scene object.
class NativeShell {
public:
    // Receiver of the real-name service's messages.
    static constexpr const char* kAntiAddictReceiver = "AntiAddictSystem";

    NativeShell() = default;
    virtual ~NativeShell() = default;
    NativeShell(const NativeShell&) = delete;
    NativeShell& operator=(const NativeShell&) = delete;

    ShellEvents& events() { return events_; }

    // Called at the start of every frame with the unscaled clock; timed work happens here.
    virtual void Tick(double /*now*/) {}

    // Identity and device facts.
    virtual void Start(const std::string& packageName) = 0;
    virtual void SetTandeoNativeAndroidVersion(int version) = 0;
    virtual std::string GetChannelName() = 0;
    virtual std::string GetDeviceUID() = 0;
    virtual std::string GetDeviceModelName() = 0;
    virtual std::string GetDeviceOSFullname() = 0;
    virtual std::string GetDeviceType() = 0;
    virtual bool IsNetworkAvailable() = 0;
    virtual bool IsWifiNetworkAvailable() = 0;
    virtual bool IsAndroidNotchSupport() = 0;
    // A folder under the caches folder ("" for the folder itself); empty when refused.
    virtual std::string GetCachesFolderPath(const std::string& folder) = 0;
    // A packaged file's text; empty when missing or refused.
    virtual std::string ReadStreamingAssetsFileAllText(const std::string& path) = 0;
    // The platform's social sign-in of the local user; `onResult` hears whether it succeeded.
    virtual void AuthenticateLocalUser(std::function<void(bool success)> onResult) = 0;

    // Dialogs, links and sharing.
    virtual void ShowMessageBox(const std::string& titleAndMessage) = 0;
    virtual void OpenURL(const std::string& url, bool openInApp) = 0;
    virtual void SharePhoto(const std::string& photoFileName, const std::string& description,
                            const std::string& socialId) = 0;
    virtual void FirstTimeRating(const std::string& title, const std::string& msg,
                                 const std::string& rateUrl) = 0;

    // Reminders and feedback.
    virtual void RegisterNotification() = 0;
    virtual void ClearAllLocalNotifications() = 0;
    virtual void AddCommonLocalNotifications(const std::string& morrowMsg, const std::string& day357Msg,
                                             const std::string& day468Msg) = 0;
    virtual void PlayUIImpactFeedback(int type) = 0;
    virtual void CallAction_Void(int actionType, const std::string& param) = 0;
    virtual std::string CallAction_Retstr(int actionType, const std::string& param) = 0;

    // Consent and packaging.
    virtual int GetGDPRAdsConsent() = 0;
    virtual void setGDPRAdsConsent(int consent) = 0;
    virtual bool IsAuditPackage() = 0;
    virtual bool IsDomesticAdPackage() = 0;

    // Adverts.
    virtual void StartBanner() = 0;
    virtual void ShowBanner(int adPos) = 0;
    virtual void HideAds() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual bool IsGetFreeRewardVideoReady(bool flag, const std::string& key) = 0;
    virtual void PlayGetFreeRewardVideo(const std::string& getFreeLockKey,
                                        bool removeThisGetFreeUnlocked) = 0;
    virtual bool IsGetFreeUnlocked(const std::string& getFreeLockKey) = 0;
    virtual bool IsCrossPromoReady() = 0;
    virtual void ShowCrossPromo(float x, float y, float width, float height, float rotation, bool feedList,
                                const std::string& titleFontColor) = 0;
    virtual void HideCrossPromo(bool feedList) = 0;

    // Real-name service; answers arrive as messages to kAntiAddictReceiver.
    virtual bool IsAllowIdAuth() = 0;
    virtual void MedDoIdAuth() = 0;
    virtual bool IsAllowWriteOff() = 0;
    // `request` is a JSON object with "name" and "idNum"; it is never logged.
    virtual void DoIdAuth(const std::string& request) = 0;
    virtual void ClearData() = 0;

protected:
    // Sends a message by method name to the active object of that name in the running engine; false
    // when there is no such object or no receiver.
    static bool SendToObject(std::string_view objectName, std::string_view method);

private:
    ShellEvents events_;
};

}  // namespace shell
