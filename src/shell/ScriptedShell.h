/*
 * Stands in for the platform so that game code can be tested without a device, a network or
 * waiting. A test fills in the answers, runs the code, then inspects the recorded calls. Queries
 * and commands share one call list, in the order they were made, so tests can check sequence as
 * well as content. Commands have no delayed consequences: an advert or real-name request is just
 * recorded, and the test itself raises the event or delivers the message that would follow.
 */
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "shell/NativeShell.h"

namespace shell {

// A test double of the native shell: answers what `answers` holds, records every call with its
// arguments, and raises events only when the test does (through events()).
class ScriptedShell final : public NativeShell {
public:
    // One recorded operation with its arguments as text, in parameter order. ShowBanner(2) is
    // stored as name "ShowBanner" with the single argument "2".
    struct Call {
        std::string name;
        std::vector<std::string> args;
        // Compares the name and then all arguments, so a test can match a whole call, or a whole
        // list of calls, with one equality check.
        bool operator==(const Call&) const = default;
    };

    // What queries return. The defaults describe a device that is online, with adverts ready and
    // sign-in succeeding, but with cross promotion and the real-name service turned off; a test
    // changes just the fields it cares about.
    struct Answers {
        std::string channel = "TEST";
        // Has the 32 lowercase hexadecimal digits that DeviceId::IsValid demands, so code checking
        // the form accepts it.
        std::string deviceUid = "0123456789abcdef0123456789abcdef";
        std::string deviceModel = "TestDevice";
        std::string osFullName = "Android 13";
        std::string deviceType = "TestDevice";
        bool network = true;
        // Independent of the network flag: to simulate being offline, clear both, or the shell
        // reports Wi-Fi without a network.
        bool wifi = true;
        bool notch = false;
        std::string cachesFolder = "/tmp/caches";
        // A path with no entry reads as empty text, which the interface defines as missing or
        // refused. The transparent comparator permits lookup by string_view.
        std::map<std::string, std::string, std::less<>> packagedFiles;  // path -> text
        // Keyed by action number alone; the parameter is recorded but does not affect the answer,
        // and an unknown number gives an empty string.
        std::map<int, std::string> actionAnswers;                       // CallAction_Retstr
        int consent = 1;
        bool auditPackage = false;
        bool domesticPackage = true;
        bool interstitialReady = true;
        bool rewardedReady = true;
        // Filled by the test; within this class keys are only ever removed, when a video is played
        // with the remove flag set.
        std::set<std::string, std::less<>> unlocked;  // lock keys whose video earned the reward
        bool crossPromoReady = false;
        bool allowIdAuth = false;
        bool allowWriteOff = false;
        bool signedIn = true;  // the social sign-in's answer
    };

    // Public and read afresh on each query, so a test may change an answer midway and the next
    // call sees it.
    Answers answers;

    // Refers to the live list: it grows with later calls and is emptied by ClearCalls, so copy it
    // to keep a snapshot.
    const std::vector<Call>& calls() const { return calls_; }
    // The recorded calls of one operation, in order.
    std::vector<Call> CallsNamed(std::string_view name) const;
    // Forgets the calls but leaves the answers and the last tick as they are, which lets a test
    // ignore its setup phase.
    void ClearCalls() { calls_.clear(); }

    // Keeps only the latest time and adds nothing to the call list, so frame ticks do not drown
    // the calls under test. No timed work runs here.
    void Tick(double now) override { lastTick_ = now; }
    double lastTick() const { return lastTick_; }

    void Start(const std::string& packageName) override { Record("Start", {packageName}); }
    void SetTandeoNativeAndroidVersion(int version) override {
        Record("SetTandeoNativeAndroidVersion", {std::to_string(version)});
    }
    std::string GetChannelName() override { return Answer("GetChannelName", answers.channel); }
    std::string GetDeviceUID() override { return Answer("GetDeviceUID", answers.deviceUid); }
    std::string GetDeviceModelName() override { return Answer("GetDeviceModelName", answers.deviceModel); }
    std::string GetDeviceOSFullname() override { return Answer("GetDeviceOSFullname", answers.osFullName); }
    std::string GetDeviceType() override { return Answer("GetDeviceType", answers.deviceType); }
    bool IsNetworkAvailable() override { return Answer("IsNetworkAvailable", answers.network); }
    bool IsWifiNetworkAvailable() override { return Answer("IsWifiNetworkAvailable", answers.wifi); }
    bool IsAndroidNotchSupport() override { return Answer("IsAndroidNotchSupport", answers.notch); }
    std::string GetCachesFolderPath(const std::string& folder) override;
    std::string ReadStreamingAssetsFileAllText(const std::string& path) override;
    // The callback runs before this returns, so callers must be ready for an answer inside their
    // own call. An empty callback is tolerated.
    void AuthenticateLocalUser(std::function<void(bool success)> onResult) override {
        Record("AuthenticateLocalUser", {});
        if (onResult) onResult(answers.signedIn);
    }

    void ShowMessageBox(const std::string& titleAndMessage) override {
        Record("ShowMessageBox", {titleAndMessage});
    }
    void OpenURL(const std::string& url, bool openInApp) override {
        Record("OpenURL", {url, Flag(openInApp)});
    }
    void SharePhoto(const std::string& photoFileName, const std::string& description,
                    const std::string& socialId) override {
        Record("SharePhoto", {photoFileName, description, socialId});
    }
    void FirstTimeRating(const std::string& title, const std::string& msg,
                         const std::string& rateUrl) override {
        Record("FirstTimeRating", {title, msg, rateUrl});
    }

    void RegisterNotification() override { Record("RegisterNotification", {}); }
    void ClearAllLocalNotifications() override { Record("ClearAllLocalNotifications", {}); }
    void AddCommonLocalNotifications(const std::string& morrowMsg, const std::string& day357Msg,
                                     const std::string& day468Msg) override {
        Record("AddCommonLocalNotifications", {morrowMsg, day357Msg, day468Msg});
    }
    void PlayUIImpactFeedback(int type) override { Record("PlayUIImpactFeedback", {std::to_string(type)}); }
    void CallAction_Void(int actionType, const std::string& param) override {
        Record("CallAction_Void", {std::to_string(actionType), param});
    }
    std::string CallAction_Retstr(int actionType, const std::string& param) override;

    int GetGDPRAdsConsent() override { return Answer("GetGDPRAdsConsent", answers.consent); }
    // Recording is all that happens: GetGDPRAdsConsent goes on returning answers.consent until the
    // test changes it.
    void setGDPRAdsConsent(int consent) override { Record("setGDPRAdsConsent", {std::to_string(consent)}); }
    bool IsAuditPackage() override { return Answer("IsAuditPackage", answers.auditPackage); }
    bool IsDomesticAdPackage() override { return Answer("IsDomesticAdPackage", answers.domesticPackage); }

    void StartBanner() override { Record("StartBanner", {}); }
    // No banner state is kept; whether one is showing must be worked out from the order of
    // ShowBanner and HideAds calls.
    void ShowBanner(int adPos) override { Record("ShowBanner", {std::to_string(adPos)}); }
    void HideAds() override { Record("HideAds", {}); }
    bool IsInterstitialReady() override { return Answer("IsInterstitialReady", answers.interstitialReady); }
    // Raises no start or close event, even when the interstitial is ready; a test that needs them
    // raises them through events().
    void ShowInterstitial(const std::string& placement) override { Record("ShowInterstitial", {placement}); }
    // Cannot use Answer, which records an empty argument list; both arguments are kept here,
    // though neither influences the result.
    bool IsGetFreeRewardVideoReady(bool flag, const std::string& key) override {
        Record("IsGetFreeRewardVideoReady", {Flag(flag), key});
        return answers.rewardedReady;
    }
    void PlayGetFreeRewardVideo(const std::string& getFreeLockKey, bool removeThisGetFreeUnlocked) override;
    bool IsGetFreeUnlocked(const std::string& getFreeLockKey) override;
    bool IsCrossPromoReady() override { return Answer("IsCrossPromoReady", answers.crossPromoReady); }
    void ShowCrossPromo(float x, float y, float width, float height, float rotation, bool feedList,
                        const std::string& titleFontColor) override;
    void HideCrossPromo(bool feedList) override { Record("HideCrossPromo", {Flag(feedList)}); }

    bool IsAllowIdAuth() override { return Answer("IsAllowIdAuth", answers.allowIdAuth); }
    // Sends no reply by itself; a test plays the service's part by calling Deliver with the method
    // name it wants received.
    void MedDoIdAuth() override { Record("MedDoIdAuth", {}); }
    bool IsAllowWriteOff() override { return Answer("IsAllowWriteOff", answers.allowWriteOff); }
    void DoIdAuth(const std::string& request) override { Record("DoIdAuth", {request}); }
    void ClearData() override { Record("ClearData", {}); }

    // Lets a test deliver the real-name service's messages the way the shell does.
    static bool Deliver(std::string_view method) { return SendToObject(kAntiAddictReceiver, method); }

private:
    // Spells booleans as "true" and "false", the text that expected argument lists must use.
    static std::string Flag(bool b) { return b ? "true" : "false"; }
    // Takes its strings by value and moves them into the list, so a recorded call owns its text
    // and outlives the caller's arguments.
    void Record(std::string name, std::vector<std::string> args) {
        calls_.push_back({std::move(name), std::move(args)});
    }
    // Serves the queries without arguments: records the name, then returns a copy of the
    // configured value, so the caller's result is unaffected by later changes to the answers.
    template <class T>
    T Answer(const char* name, const T& value) {
        Record(name, {});
        return value;
    }

    std::vector<Call> calls_;
    // Stays at zero until the first Tick.
    double lastTick_ = 0.0;
};

}  // namespace shell
