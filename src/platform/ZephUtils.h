#pragma once

#include <string>

#include "shell/ShellEvents.h"

namespace rv {

// The game's bridge to the native platform service: device and channel facts, dialogs, links,
// reminders, vibration, consent, adverts and the real-name service. Every call is traced as "native".
class ZephUtils {
public:
    // Adverts and real-name answers arrive here.
    static shell::ShellEvents& Events();

    static void Start(const std::string& packageName);
    static void SetTandeoNativeAndroidVersion(int version);
    static std::string GetChannelName();
    static std::string GetDeviceUID();
    static std::string GetDeviceModelName();
    static std::string GetDeviceOSFullname();
    static std::string GetDeviceType();
    static bool IsNetworkAvailable();
    static bool IsWifiNetworkAvailable();
    static bool IsAndroidNotchSupport();
    static std::string GetCachesFolderPath(const std::string& folder);
    static std::string ReadStreamingAssetsFileAllText(const std::string& path);

    static void ShowMessageBox(const std::string& titleAndMessage);
    static void OpenURL(const std::string& url, bool openInApp);
    static void SharePhoto(const std::string& photoFileName, const std::string& description,
                           const std::string& socialId);
    static void FirstTimeRating(const std::string& title, const std::string& msg, const std::string& rateUrl);

    static void RegisterNotification();
    static void ClearAllLocalNotifications();
    static void AddCommonLocalNotifications(const std::string& morrowMsg, const std::string& day357Msg,
                                            const std::string& day468Msg);
    static void PlayUIImpactFeedback(int type);
    static void CallAction_Void(int actiontype, const std::string& param);
    static std::string CallAction_Retstr(int actiontype, const std::string& param);

    static int GetGDPRAdsConsent();
    static void setGDPRAdsConsent(int consent);

    static void StartBanner();
    static bool IsInterstitialReady();
    static bool IsGetFreeRewardVideoReady(bool flag, const std::string& key);
    static void PlayGetFreeRewardVideo(const std::string& getFreeLockKey, bool removeThisGetFreeUnlocked);
    static bool IsGetFreeUnlocked(const std::string& getFreeLockKey);

    // The real-name service.
    static bool IsAllowIdAuth();
    static void MedDoIdAuth();
    static bool IsAllowWriteOff();
    // `request`: a JSON object with "name" and "idNum"; it is never traced or logged.
    static void DoIdAuth(const std::string& request);
    static void ClearData();
};

}  // namespace rv
