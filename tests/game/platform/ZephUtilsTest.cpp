/*
 * Checks the bridge between the game and the native side. A call through ZephUtils or Common goes
 * to a scripted shell, which records its name and arguments as text and gives back the answers a
 * test has set, and it also leaves a "native" line in the trace. The tests compare both records,
 * since the trace must leave out private arguments. Events go the other way, from the shell to
 * handlers connected through ZephUtils. One test runs with no shell, and the last covers the
 * CrossPromoView component, which forwards to the same shell.
 */
#include "platform/ZephUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/trace/Trace.h"
#include "game/core/GameTestFixture.h"
#include "platform/Common.h"
#include "platform/CrossPromoView.h"

namespace rv {
namespace {

using Call = shell::ScriptedShell::Call;
using engine::Json;

class ZephUtilsTest : public game_testing::GameFixture {
protected:
    // The one "native" trace line of the last call, without its time members.
    Json LastNative() {
        auto lines = harness->TraceEvents("native");
        EXPECT_EQ(lines.size(), 1u);
        // EXPECT_EQ does not stop the test, and back() on an empty list is undefined; an empty
        // value then fails the caller's comparison.
        if (lines.empty()) return {};
        Json j = lines.back();
        // Time and frame depend on when the call was made, and the event name is already known;
        // what stays is the call name and its arguments.
        j.erase("t");
        j.erase("frame");
        j.erase("ev");
        return j;
    }
};

// Each bridge call reaches the shell with its arguments and is traced with those that may be shown.
TEST_F(ZephUtilsTest, CallsReachTheShellAndAreTraced) {
    // Holds both records of one call: the shell's has each argument as text, the trace's keeps
    // numbers and booleans as such, so a version of 2 is "2" in one and 2 in the other.
    struct Case {
        std::function<void()> call;
        Call expected;
        Json traced;
    };
    // The trace is not a plain copy of the arguments. URLs are cut before the question mark, and
    // the argument of Start, the third one of SharePhoto and the identity data of DoIdAuth are
    // left out. Names can differ as well: MedDoIdAuth, DoIdAuth and ClearData are traced with a
    // small first letter.
    const std::vector<Case> cases = {
        {[] { ZephUtils::Start("com.example.app"); }, {"Start", {"com.example.app"}}, {{"call", "Start"}}},
        {[] { ZephUtils::SetTandeoNativeAndroidVersion(2); },
         {"SetTandeoNativeAndroidVersion", {"2"}},
         {{"call", "SetTandeoNativeAndroidVersion"}, {"version", 2}}},
        {[] { ZephUtils::GetCachesFolderPath("GestureData"); },
         {"GetCachesFolderPath", {"GestureData"}},
         {{"call", "GetCachesFolderPath"}, {"folder", "GestureData"}}},
        {[] { ZephUtils::ReadStreamingAssetsFileAllText("store/remoteconfig.plist"); },
         {"ReadStreamingAssetsFileAllText", {"store/remoteconfig.plist"}},
         {{"call", "ReadStreamingAssetsFileAllText"}, {"path", "store/remoteconfig.plist"}}},
        {[] { ZephUtils::ShowMessageBox("网络未连接"); },
         {"ShowMessageBox", {"网络未连接"}},
         {{"call", "ShowMessageBox"}, {"text", "网络未连接"}}},
        {[] { ZephUtils::OpenURL("market://details?id=com.example.app", false); },
         {"OpenURL", {"market://details?id=com.example.app", "false"}},
         {{"call", "OpenURL"}, {"url", "market://details"}, {"openInApp", false}}},
        {[] { ZephUtils::SharePhoto("/tmp/shot.png", "look", "social-123"); },
         {"SharePhoto", {"/tmp/shot.png", "look", "social-123"}},
         {{"call", "SharePhoto"}, {"photo", "/tmp/shot.png"}, {"description", "look"}}},
        {[] { ZephUtils::FirstTimeRating("", "", "market://details?id=com.example.app"); },
         {"FirstTimeRating", {"", "", "market://details?id=com.example.app"}},
         {{"call", "FirstTimeRating"}, {"title", ""}, {"msg", ""}, {"rateUrl", "market://details"}}},
        {[] { ZephUtils::RegisterNotification(); },
         {"RegisterNotification", {}},
         {{"call", "RegisterNotification"}}},
        {[] { ZephUtils::ClearAllLocalNotifications(); },
         {"ClearAllLocalNotifications", {}},
         {{"call", "ClearAllLocalNotifications"}}},
        {[] { ZephUtils::AddCommonLocalNotifications("a", "b", "c"); },
         {"AddCommonLocalNotifications", {"a", "b", "c"}},
         {{"call", "AddCommonLocalNotifications"},
          {"morrowMsg", "a"},
          {"day357Msg", "b"},
          {"day468Msg", "c"}}},
        {[] { ZephUtils::PlayUIImpactFeedback(1); },
         {"PlayUIImpactFeedback", {"1"}},
         {{"call", "PlayUIImpactFeedback"}, {"type", 1}}},
        {[] { ZephUtils::CallAction_Void(8001, ""); },
         {"CallAction_Void", {"8001", ""}},
         {{"call", "CallAction_Void"}, {"action", 8001}, {"param", ""}}},
        {[] { ZephUtils::CallAction_Retstr(148, ""); },
         {"CallAction_Retstr", {"148", ""}},
         {{"call", "CallAction_Retstr"}, {"action", 148}, {"param", ""}}},
        {[] { ZephUtils::setGDPRAdsConsent(2); },
         {"setGDPRAdsConsent", {"2"}},
         {{"call", "setGDPRAdsConsent"}, {"consent", 2}}},
        {[] { ZephUtils::StartBanner(); }, {"StartBanner", {}}, {{"call", "StartBanner"}}},
        {[] { ZephUtils::IsGetFreeRewardVideoReady(false, ""); },
         {"IsGetFreeRewardVideoReady", {"false", ""}},
         {{"call", "IsGetFreeRewardVideoReady"}, {"flag", false}, {"key", ""}}},
        {[] { ZephUtils::PlayGetFreeRewardVideo("Hint", true); },
         {"PlayGetFreeRewardVideo", {"Hint", "true"}},
         {{"call", "PlayGetFreeRewardVideo"}, {"key", "Hint"}, {"remove", true}}},
        {[] { ZephUtils::IsGetFreeUnlocked("Hint"); },
         {"IsGetFreeUnlocked", {"Hint"}},
         {{"call", "IsGetFreeUnlocked"}, {"key", "Hint"}}},
        {[] { ZephUtils::MedDoIdAuth(); }, {"MedDoIdAuth", {}}, {{"call", "medDoIdAuth"}}},
        {[] { ZephUtils::DoIdAuth(R"({"name":"张三","idNum":"110101199003077777"})"); },
         {"DoIdAuth", {R"({"name":"张三","idNum":"110101199003077777"})"}},
         {{"call", "doIdAuth"}}},
        {[] { ZephUtils::ClearData(); }, {"ClearData", {}}, {{"call", "clearData"}}},
        {[] { Common::ShowBanner(Common::kBannerBottom); },
         {"ShowBanner", {"1"}},
         {{"call", "ShowBanner"}, {"adPos", 1}}},
        {[] { Common::HideAds(); }, {"HideAds", {}}, {{"call", "HideAds"}}},
        {[] { Common::ShowInterstitial("LevelEnd"); },
         {"ShowInterstitial", {"LevelEnd"}},
         {{"call", "ShowInterstitial"}, {"placement", "LevelEnd"}}},
    };
    for (const Case& c : cases) {
        // Both records are emptied before each call, so that the comparisons also prove that it
        // made exactly one shell call and one trace line, with nothing left from the case before.
        shell->ClearCalls();
        harness->ClearTrace();
        c.call();
        EXPECT_EQ(shell->calls(), std::vector<Call>{c.expected}) << c.expected.name;
        EXPECT_EQ(LastNative(), c.traced) << c.expected.name;
    }
}

TEST_F(ZephUtilsTest, SecretsNeverReachTheTraceOrTheLog) {
    ZephUtils::Start("com.example.secret-app");
    ZephUtils::DoIdAuth(R"({"name":"张三","idNum":"110101199003077777"})");
    ZephUtils::SharePhoto("/tmp/shot.png", "look", "social-secret");
    ZephUtils::OpenURL("https://example.test/page?token=abc#frag", true);
    // Every line is searched, not just the native ones, and for pieces of the arguments, so that a
    // value inside a longer text is found too.
    for (const std::string& line : harness->engine().trace().lines()) {
        for (const char* secret :
             {"secret-app", "110101199003077777", "张三", "social-secret", "token=abc"}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
    // The number given to DoIdAuth must not turn up in a log message either.
    for (const auto& e : log.entries()) EXPECT_EQ(e.message.find("110101199003077777"), std::string::npos);
}

TEST_F(ZephUtilsTest, AnswersComeBackFromTheShell) {
    // The answers are set before the first query. Two of them are keyed, packaged files by path
    // and action answers by action number, and an unlock counts only for the names listed.
    shell->answers.channel = "DORVANE";
    shell->answers.deviceUid = "c0ffee";
    shell->answers.deviceModel = "Pixel";
    shell->answers.osFullName = "Android 14";
    shell->answers.deviceType = "iPhoneX";
    shell->answers.network = false;
    shell->answers.wifi = false;
    shell->answers.notch = true;
    shell->answers.consent = 2;
    shell->answers.interstitialReady = false;
    shell->answers.rewardedReady = false;
    shell->answers.unlocked = {"Hint"};
    shell->answers.packagedFiles["a.txt"] = "text";
    shell->answers.actionAnswers[148] = R"({"ifButtShow":true})";
    shell->answers.auditPackage = true;
    shell->answers.domesticPackage = false;
    shell->answers.allowIdAuth = true;
    shell->answers.allowWriteOff = true;

    EXPECT_EQ(ZephUtils::GetChannelName(), "DORVANE");
    EXPECT_EQ(ZephUtils::GetDeviceUID(), "c0ffee");
    EXPECT_EQ(ZephUtils::GetDeviceModelName(), "Pixel");
    EXPECT_EQ(ZephUtils::GetDeviceOSFullname(), "Android 14");
    EXPECT_EQ(ZephUtils::GetDeviceType(), "iPhoneX");
    EXPECT_FALSE(ZephUtils::IsNetworkAvailable());
    EXPECT_FALSE(ZephUtils::IsWifiNetworkAvailable());
    EXPECT_TRUE(ZephUtils::IsAndroidNotchSupport());
    EXPECT_EQ(ZephUtils::GetGDPRAdsConsent(), 2);
    EXPECT_FALSE(ZephUtils::IsInterstitialReady());
    EXPECT_FALSE(ZephUtils::IsGetFreeRewardVideoReady(false, ""));
    EXPECT_TRUE(ZephUtils::IsGetFreeUnlocked("Hint"));
    EXPECT_FALSE(ZephUtils::IsGetFreeUnlocked("Skip"));
    EXPECT_EQ(ZephUtils::ReadStreamingAssetsFileAllText("a.txt"), "text");
    EXPECT_EQ(ZephUtils::CallAction_Retstr(148, ""), R"({"ifButtShow":true})");
    EXPECT_TRUE(Common::IsAuditPackage());
    EXPECT_FALSE(Common::IsDomesticAdPackage());
    EXPECT_TRUE(ZephUtils::IsAllowIdAuth());
    EXPECT_TRUE(ZephUtils::IsAllowWriteOff());

    std::vector<std::string> traced;
    for (const Json& j : harness->TraceEvents("native")) traced.push_back(j["call"]);
    // One line for each query above in the same order, 19 in all, so a query added or moved there
    // must be matched here. IsGetFreeUnlocked stands twice for its two keys, and the last two are
    // traced with a small first letter.
    EXPECT_EQ(traced, (std::vector<std::string>{
                          "GetChannelName", "GetDeviceUID", "GetDeviceModelName", "GetDeviceOSFullname",
                          "GetDeviceType", "IsNetworkAvailable", "IsWifiNetworkAvailable",
                          "IsAndroidNotchSupport", "GetGDPRAdsConsent", "IsInterstitialReady",
                          "IsGetFreeRewardVideoReady", "IsGetFreeUnlocked", "IsGetFreeUnlocked",
                          "ReadStreamingAssetsFileAllText", "CallAction_Retstr", "IsAuditPackage",
                          "IsDomesticAdPackage", "isAllowIdAuth", "isAllowWriteOff"}));
}

TEST_F(ZephUtilsTest, ShellEventsReachSubscribers) {
    std::vector<std::string> heard;
    auto& events = ZephUtils::Events();
    auto a = events.OnGetFreeRewardVideoClose.Connect([&](const std::string& key, bool rewarded) {
        heard.push_back(key + (rewarded ? " earned" : " not earned"));
    });
    auto b = events.onInterstitialStop.Connect([&] { heard.push_back("interstitial stop"); });
    // Raised on the shell's own events, while the handlers were connected through ZephUtils:
    // hearing them shows that both lead to the same subscribers.
    shell->events().OnGetFreeRewardVideoClose.Raise(std::string("Hint"), true);
    shell->events().onInterstitialStop.Raise();
    // The handlers hold a reference to heard, so they have to go before it leaves scope.
    events.OnGetFreeRewardVideoClose.Disconnect(a);
    events.onInterstitialStop.Disconnect(b);
    EXPECT_EQ(heard, (std::vector<std::string>{"Hint earned", "interstitial stop"}));
}

TEST(ZephUtilsWithoutShellTest, CallsGiveNeutralAnswersAndWarn) {
    testing_support::LogCapture log;
    // A bare harness and not the game fixture, so no shell is in place.
    testing_support::EngineHarness h;
    EXPECT_EQ(ZephUtils::GetChannelName(), "");
    // Without a shell a query still returns, with a neutral value such as false or 0.
    EXPECT_FALSE(ZephUtils::IsNetworkAvailable());
    EXPECT_EQ(ZephUtils::GetGDPRAdsConsent(), 0);
    EXPECT_FALSE(Common::IsDomesticAdPackage());
    ZephUtils::ShowMessageBox("hello");
    int raised = 0;
    // Connecting and disconnecting must work without a shell too; neither is traced as a call.
    auto id = ZephUtils::Events().onInterstitialStart.Connect([&] { ++raised; });
    ZephUtils::Events().onInterstitialStart.Disconnect(id);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "no native shell: ShowMessageBox ignored"), 1);
    // Four queries and ShowMessageBox make the five lines.
    EXPECT_EQ(h.TraceEvents("native").size(), 5u) << "calls are traced even without a shell";
}

TEST_F(ZephUtilsTest, CrossPromoViewForwardsWhileItExists) {
    EXPECT_EQ(CrossPromoView::instance(), nullptr);
    engine::Object* o = harness->engine().world().CreateObject("CrossPromo");
    // Adding the component makes it the instance, with no Step needed; destroying its object
    // clears it again at the end.
    auto* view = o->AddComponent<CrossPromoView>();
    EXPECT_EQ(CrossPromoView::instance(), view);

    shell->answers.crossPromoReady = true;
    EXPECT_TRUE(view->IsReady());
    // The shell records these numbers as text with a decimal part, so -15.0f arrives as "-15.0"
    // and 0.5f as "0.5".
    view->Show(0.5f, 0.25f, 0.3f, 0.2f, -15.0f, false, "#FFFFFF");
    view->Hide(false);
    EXPECT_EQ(
        shell->CallsNamed("ShowCrossPromo"),
        (std::vector<Call>{{"ShowCrossPromo", {"0.5", "0.25", "0.3", "0.2", "-15.0", "false", "#FFFFFF"}}}));
    EXPECT_EQ(shell->CallsNamed("HideCrossPromo"), (std::vector<Call>{{"HideCrossPromo", {"false"}}}));

    // The view dies with its object here and must not be used after this.
    harness->engine().world().DestroyImmediate(o);
    EXPECT_EQ(CrossPromoView::instance(), nullptr);
}

}  // namespace
}  // namespace rv
