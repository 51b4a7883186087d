#include "shell/DesktopShell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"
#include "shell/DeviceId.h"
#include "shell/ShellModule.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace shell {

// Stands in for the game's real-name receiver: records each message it gets.
class RealNameReceiver : public engine::Component {
    RV_COMPONENT(RealNameReceiver, engine::Component)
public:
    // Kept in order of arrival, so a test can count answers as well as read the last one.
    std::vector<std::string> heard;
    void IdAuthSuccess() { heard.push_back("IdAuthSuccess"); }
    void IdAuthFailed() { heard.push_back("IdAuthFailed"); }
    void ClearDataFinish() { heard.push_back("ClearDataFinish"); }
};

RV_REGISTER_TYPE(RealNameReceiver)
void RealNameReceiver::Describe(engine::TypeBuilder<RealNameReceiver>& b) {
    // Messages are sent by name, so these names have to match the ones the shell sends.
    b.Method("IdAuthSuccess", &RealNameReceiver::IdAuthSuccess)
        .Method("IdAuthFailed", &RealNameReceiver::IdAuthFailed)
        .Method("ClearDataFinish", &RealNameReceiver::ClearDataFinish);
}

namespace {

using engine::Json;

// A headless engine at 10 frames a second with a store in a temporary data folder and the desktop shell.
class DesktopShellTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order. The folders and the log come before the harness, so
    // they outlive the engine that has the store open and may still log while it shuts down.
    testing_support::TempDir data;
    testing_support::TempDir assets;
    testing_support::LogCapture log;
    testing_support::EngineHarness h{assets.path(), 10};
    // One argument list per start of an outside program, the program name first.
    std::vector<std::vector<std::string>> launched;
    // Not owned: the shell belongs to the engine's module. It points to the latest installed
    // shell, and references to earlier ones should not be used after another Install.
    DesktopShell* desktop = nullptr;

    void SetUp() override {
        std::string error;
        // The store is handed to the engine, so PlayerPrefs calls in the tests read and write this
        // temporary file.
        auto store = engine::PreferenceStore::Open(data.path() / "prefs.db", error);
        ASSERT_TRUE(store) << error;
        h.engine().SetPrefs(std::move(store));
    }

    DesktopShell& Install(ShellSettings settings = {}, bool openUrls = true) {
        DesktopShell::Environment env;
        env.dataDir = data.path();
        env.assetsRoot = assets.path();
        env.openUrls = openUrls;
        // Records the arguments and reports success, so no test starts a real program.
        env.launcher = [this](const std::vector<std::string>& argv, std::string&) {
            launched.push_back(argv);
            return true;
        };
        desktop = &ShellModule::Install(h.engine(), std::make_unique<DesktopShell>(std::move(settings), env));
        return *desktop;
    }

    // Every "ad" event as "kind placement phase result @frame".
    std::vector<std::string> Ads() const {
        std::vector<std::string> out;
        for (const Json& j : h.TraceEvents("ad")) {
            // An empty result leaves two spaces before the frame, as in "rewarded Hint start  @4".
            // Hiding the banner has no placement either, which gives "banner  hide  @0".
            out.push_back(j["kind"].get<std::string>() + " " + j["placement"].get<std::string>() + " " +
                          j["phase"].get<std::string>() + " " + j["result"].get<std::string>() + " @" +
                          std::to_string(j["frame"].get<int>()));
        }
        return out;
    }
    // Read inside event handlers to note the frame in which an event is raised.
    std::uint64_t Frame() const { return engine::Engine::Get().time().frameCount; }
};

TEST_F(DesktopShellTest, DeviceIdIsMadeOnceAndKept) {
    const std::string id = Install().GetDeviceUID();
    EXPECT_TRUE(DeviceId::IsValid(id)) << id;
    EXPECT_EQ(desktop->GetDeviceUID(), id);
    // A second shell over the same data folder has nothing in memory from the first, so an equal
    // id must come from the file.
    const std::string again = Install().GetDeviceUID();
    EXPECT_EQ(again, id) << "a later run reads the kept id";
    std::ifstream in(data.path() / "device-id");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, id);
}

TEST_F(DesktopShellTest, AKeptFileWithoutAnIdIsSetAsideAndReplaced) {
    data.Write("device-id", "not an id\n");
    const std::string id = Install().GetDeviceUID();
    EXPECT_TRUE(DeviceId::IsValid(id));
    std::ifstream bad(data.path() / "device-id.bad");
    // Reads the file whole, line end included. Reading with >> would stop at the first space and
    // hide a changed text.
    std::string kept((std::istreambuf_iterator<char>(bad)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "not an id\n");
    EXPECT_EQ(log.Count(engine::LogType::Error, "does not hold a device id"), 1);
}

TEST_F(DesktopShellTest, AnswersComeFromTheSettings) {
    ShellSettings s;
    s.channel = "DORVANE";
    s.deviceModel = "Pixel 8";
    s.osFullName = "Android 14";
    s.notch = true;
    s.auditPackage = true;
    s.domesticPackage = false;
    s.consentStatus = 2;
    s.identity.allowIdAuth = true;
    DesktopShell& d = Install(s);
    EXPECT_EQ(d.GetChannelName(), "DORVANE");
    EXPECT_EQ(d.GetDeviceModelName(), "Pixel 8");
    // Model and type are answered from the same setting.
    EXPECT_EQ(d.GetDeviceType(), "Pixel 8");
    EXPECT_EQ(d.GetDeviceOSFullname(), "Android 14");
    EXPECT_TRUE(d.IsAndroidNotchSupport());
    EXPECT_TRUE(d.IsAuditPackage());
    EXPECT_FALSE(d.IsDomesticAdPackage());
    EXPECT_EQ(d.GetGDPRAdsConsent(), 2);
    // The consent is fixed by the settings: 1 is passed in and the answer stays 2.
    d.setGDPRAdsConsent(1);
    EXPECT_EQ(d.GetGDPRAdsConsent(), 2) << "setting the consent is ignored";
    EXPECT_TRUE(d.IsAllowIdAuth());
    // Allowing the identity check does not allow the write-off. The two are separate settings.
    EXPECT_FALSE(d.IsAllowWriteOff());
    EXPECT_FALSE(d.IsCrossPromoReady());
}

TEST_F(DesktopShellTest, TheShippedAnswers) {
    // Built from untouched settings, so this test pins the default values. Changing a default in
    // ShellSettings has to be matched here.
    DesktopShell& d = Install();
    EXPECT_TRUE(d.IsDomesticAdPackage());
    EXPECT_FALSE(d.IsAuditPackage());
    EXPECT_EQ(d.GetGDPRAdsConsent(), 1);
    EXPECT_TRUE(d.IsNetworkAvailable());
    EXPECT_FALSE(d.GetDeviceOSFullname().empty()) << "the running system's name";
}

TEST_F(DesktopShellTest, NetworkStates) {
    struct Case {
        ShellSettings::Network network;
        bool available, wifi;
    };
    // Wi-Fi is the narrower question: a carrier network is available without it, and Off answers
    // no to both.
    const Case cases[] = {{ShellSettings::Network::Wifi, true, true},
                          {ShellSettings::Network::Carrier, true, false},
                          {ShellSettings::Network::Off, false, false}};
    for (const Case& c : cases) {
        ShellSettings s;
        s.network = c.network;
        DesktopShell& d = Install(s);
        EXPECT_EQ(d.IsNetworkAvailable(), c.available);
        EXPECT_EQ(d.IsWifiNetworkAvailable(), c.wifi);
    }
}

TEST_F(DesktopShellTest, AWatchedRewardedVideoStartsThenClosesWithTheReward) {
    ShellSettings s;
    // Two seconds are 20 frames. The call is made on frame 3, the start is raised on frame 4 and
    // the close on frame 24.
    s.adverts.seconds = 2.0;
    DesktopShell& d = Install(s);
    std::vector<std::string> events;
    // The start event carries no reward, although the call below passes true. The flag is set with
    // the close of a watched video.
    d.events().OnGetFreeRewardVideoStart.Connect([&](const std::string& key, bool rewarded) {
        events.push_back("start " + key + (rewarded ? " rewarded" : "") + " @" + std::to_string(Frame()));
    });
    d.events().OnGetFreeRewardVideoClose.Connect([&](const std::string& key, bool rewarded) {
        events.push_back("close " + key + (rewarded ? " rewarded" : "") + " @" + std::to_string(Frame()));
        // A handler may ask for the grant straight away, so it must be recorded before the close
        // is raised.
        EXPECT_TRUE(d.IsGetFreeUnlocked(key)) << "the grant is there when the close is heard";
    });
    h.Step(3);
    ASSERT_TRUE(d.IsGetFreeRewardVideoReady(false, ""));
    d.PlayGetFreeRewardVideo("Hint", true);
    // The caller can finish its own work before a handler runs. The advert already counts as
    // playing, although its start comes with the next frame.
    EXPECT_TRUE(events.empty()) << "nothing is raised inside the call";
    EXPECT_TRUE(d.advertPlaying());
    h.Step(30);
    EXPECT_EQ(events, (std::vector<std::string>{"start Hint @4", "close Hint rewarded @24"}));
    EXPECT_EQ(Ads(),
              (std::vector<std::string>{"rewarded Hint start  @4", "rewarded Hint close watched @24"}));
    EXPECT_TRUE(d.IsGetFreeUnlocked("Hint"));
    EXPECT_FALSE(d.IsGetFreeUnlocked("Skip"));
    EXPECT_FALSE(d.advertPlaying());

    d.PlayGetFreeRewardVideo("Hint", true);
    // The grant is taken back inside the call, before the new video starts, so an old reward
    // cannot be read as the result of the new one.
    EXPECT_FALSE(d.IsGetFreeUnlocked("Hint")) << "playing again clears the earlier grant";
}

TEST_F(DesktopShellTest, ACancelledRewardedVideoClosesWithoutTheReward) {
    ShellSettings s;
    // Ends the video as cancelled. The close event still comes, so a waiting caller is not left
    // hanging; the flag and the missing grant tell it that nothing was earned.
    s.adverts.rewardedWatched = false;
    s.adverts.seconds = 1.0;
    DesktopShell& d = Install(s);
    std::vector<std::string> events;
    d.events().OnGetFreeRewardVideoClose.Connect([&](const std::string& key, bool rewarded) {
        events.push_back(key + (rewarded ? " rewarded" : " not"));
    });
    d.PlayGetFreeRewardVideo("Coin4x", false);
    h.Step(20);
    EXPECT_EQ(events, std::vector<std::string>{"Coin4x not"});
    EXPECT_FALSE(d.IsGetFreeUnlocked("Coin4x"));
    // Requested on frame 0, started on frame 1 and closed ten frames later.
    EXPECT_EQ(Ads().back(), "rewarded Coin4x close cancelled @11");
}

TEST_F(DesktopShellTest, AnInterstitialStartsThenStops) {
    ShellSettings s;
    // Half a second is five frames: requested on frame 1, started on 2, stopped on 7.
    s.adverts.seconds = 0.5;
    DesktopShell& d = Install(s);
    std::vector<std::string> events;
    d.events().onInterstitialStart.Connect([&] { events.push_back("start @" + std::to_string(Frame())); });
    d.events().onInterstitialStop.Connect([&] { events.push_back("stop @" + std::to_string(Frame())); });
    h.Step();
    ASSERT_TRUE(d.IsInterstitialReady());
    d.ShowInterstitial("LevelEnd");
    h.Step(10);
    EXPECT_EQ(events, (std::vector<std::string>{"start @2", "stop @7"}));
    EXPECT_EQ(Ads(), (std::vector<std::string>{"interstitial LevelEnd start  @2",
                                               "interstitial LevelEnd close watched @7"}));
}

TEST_F(DesktopShellTest, AnAdvertThatIsNotReadyOrBusyFailsWithoutEvents) {
    ShellSettings s;
    s.adverts.interstitialReady = false;
    DesktopShell& d = Install(s);
    int events = 0;
    d.events().onInterstitialStart.Connect([&] { ++events; });
    d.events().onInterstitialStop.Connect([&] { ++events; });
    d.events().OnGetFreeRewardVideoStart.Connect([&](const std::string&, bool) { ++events; });
    // A refused advert raises neither start nor stop. The trace entry is the only sign of it, and
    // it is written on the frame of the call.
    d.ShowInterstitial("LevelEnd");
    h.Step(40);
    EXPECT_EQ(events, 0);
    // Both requests fall on frame 40. The first holds the place although its start is not raised
    // until frame 41, so the second is busy. That is why the failure of Skip stands before the
    // start of Hint in the trace. With the default length of 3 seconds Hint closes on frame 71.
    d.PlayGetFreeRewardVideo("Hint", false);
    d.PlayGetFreeRewardVideo("Skip", false);
    h.Step(40);
    EXPECT_EQ(events, 1) << "only the first video started";
    EXPECT_EQ(Ads(), (std::vector<std::string>{"interstitial LevelEnd failed not_ready @0",
                                               "rewarded Skip failed busy @40", "rewarded Hint start  @41",
                                               "rewarded Hint close watched @71"}));
}

// The on-screen panel decides how an advert ends.
class RecordingView final : public ShellView {
public:
    std::vector<std::string> messages;
    // Kept instead of called, so the test decides when the advert ends and whether it was watched.
    std::function<void(bool)> finish;
    std::string shown;
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowAdvert(AdvertKind kind, const std::string& placement, double seconds,
                    std::function<void(bool)> finished) override {
        // The length is cut to whole seconds, so the default shows as 3.
        shown = std::string(kind == AdvertKind::Rewarded ? "rewarded " : "interstitial ") + placement + " " +
                std::to_string(static_cast<int>(seconds));
        finish = std::move(finished);
    }
};

TEST_F(DesktopShellTest, WithAViewThePlayerEndsTheAdvert) {
    DesktopShell& d = Install();
    auto view = std::make_shared<RecordingView>();
    d.SetView(view);
    std::vector<std::string> events;
    d.events().OnGetFreeRewardVideoClose.Connect([&](const std::string& key, bool rewarded) {
        events.push_back(key + (rewarded ? " rewarded" : " not"));
    });
    d.PlayGetFreeRewardVideo("Hint", false);
    // Ten seconds go by, far more than the three of the advert, and no close comes. With a view in
    // place the view ends the advert, not the clock.
    h.Step(100);
    EXPECT_EQ(view->shown, "rewarded Hint 3");
    EXPECT_TRUE(events.empty()) << "the view has not finished";
    // False stands for an advert that was not watched to the end, so the close carries no reward
    // and no grant is recorded.
    view->finish(false);
    h.Step();
    EXPECT_EQ(events, std::vector<std::string>{"Hint not"});
    EXPECT_FALSE(d.IsGetFreeUnlocked("Hint"));

    // With a view set, a message box goes to it as well.
    d.ShowMessageBox("网络未连接");
    EXPECT_EQ(view->messages, std::vector<std::string>{"网络未连接"});
}

TEST_F(DesktopShellTest, RemoteValuesAreWrittenAfterTheDelay) {
    ShellSettings s;
    s.remoteConfig.values = {{"confversion", "1062"}, {"interstitial_timer", "45"}};
    s.remoteConfig.readyAfter = 2.0;
    DesktopShell& d = Install(s);
    // Lets some frames pass first, to show that the delay counts from Start and not from frame 0.
    h.Step(5);
    d.Start("com.example.app");
    // The delay of 2 seconds is 20 frames. After 19 nothing is stored, and the next frame brings
    // the values and the flag together.
    h.Step(19);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("rmtcfg_inited")) << "1.9 seconds after the start";
    h.Step();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("rmtcfg_inited", 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("rmtcfg_confversion", ""), "1062");
    EXPECT_EQ(engine::PlayerPrefs::GetString("rmtcfg_interstitial_timer", ""), "45");
    // Two values and the flag, and nothing else. The names from the settings get the prefix
    // rmtcfg_ in the store.
    EXPECT_EQ(h.engine().prefs()->Entries().size(), 3u);
}

TEST_F(DesktopShellTest, RemoteValuesWithoutDelayAreThereWhenStartReturns) {
    ShellSettings s;
    s.remoteConfig.values = {{"confversion", "1061"}};
    // Zero means inside the call: no Step follows, and the values must be there already.
    s.remoteConfig.readyAfter = 0;
    Install(s).Start("com.example.app");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("rmtcfg_inited", 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("rmtcfg_confversion", ""), "1061");
}

TEST_F(DesktopShellTest, RemoteValuesNeverComeWhenSetSoOrOffline) {
    // Two ways to get no values: a negative delay stands for not coming at all, and with the
    // network off even a normal delay brings none.
    for (auto [network, readyAfter] :
         {std::pair{ShellSettings::Network::Wifi, -1.0}, std::pair{ShellSettings::Network::Off, 0.5}}) {
        ShellSettings s;
        s.network = network;
        s.remoteConfig.values = {{"confversion", "1061"}};
        s.remoteConfig.readyAfter = readyAfter;
        Install(s).Start("com.example.app");
        // Five seconds, well past the half second of the second case.
        h.Step(50);
        EXPECT_TRUE(h.engine().prefs()->Entries().empty());
    }
    // The log is not cleared between the rounds, so a count of 1 shows that the negative delay
    // gives no warning and the missing network gives one.
    EXPECT_EQ(log.Count(engine::LogType::Warning, "remote configuration not fetched: the network is off"), 1);
}

TEST_F(DesktopShellTest, AddressesGoToTheOpenerAsOneArgument) {
    DesktopShell& d = Install();
    // Full of characters a command line would act on, such as ; $ & and quotes. The address has to
    // arrive unchanged as a single argument, which holds as long as the opener gets a list and not
    // one joined command text.
    const std::string tricky = "https://example.test/a;touch${IFS}x?q=$(reboot)&r='1'";
    d.OpenURL("market://details?id=com.example.app", false);
    d.OpenURL(tricky, true);
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{
                            {"xdg-open", "market://details?id=com.example.app"}, {"xdg-open", tricky}}));
}

TEST_F(DesktopShellTest, TextsThatAreNotAddressesAreRefused) {
    DesktopShell& d = Install();
    // An address needs a scheme that starts with a letter, then a colon, and has no space or line
    // break. A text that starts with a dash would be read as an option by the opener. "javascript"
    // fails for want of a colon.
    for (const char* text : {"--help", "-x", "example.test/page", "", ":nothing", "https://a b",
                             "https://a\nb", "1http://x", "javascript"}) {
        d.OpenURL(text, false);
    }
    EXPECT_TRUE(launched.empty());
    // A refused text is not recorded either, unlike an address that a headless run leaves
    // unopened.
    EXPECT_TRUE(d.openedUrls().empty());
    EXPECT_EQ(log.Count(engine::LogType::Error, "not an address"), 9);
}

TEST_F(DesktopShellTest, HeadlessRunsRecordAddressesWithoutOpeningThem) {
    // With opening turned off the address is still recorded in full, so a test can check it, while
    // the log gets it without the part after the question mark.
    DesktopShell& d = Install({}, false);
    d.OpenURL("https://example.test/privacy?lang=zh", false);
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(d.openedUrls(), std::vector<std::string>{"https://example.test/privacy?lang=zh"});
    EXPECT_EQ(log.Count(engine::LogType::Log, "headless run: not opening https://example.test/privacy"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Log, "lang=zh"), 0) << "queries stay out of the log";
}

TEST_F(DesktopShellTest, RealNameAnswersArriveAsMessagesOnTheNextFrame) {
    for (bool succeeds : {true, false}) {
        ShellSettings s;
        s.identity.succeeds = succeeds;
        DesktopShell& d = Install(s);
        // The answers go to the object with this name, so the receiver has to sit on it.
        engine::Object* o = h.engine().world().CreateObject("AntiAddictSystem");
        auto* receiver = o->AddComponent<RealNameReceiver>();
        // The outcome comes from the settings, not from the details passed in: the same text
        // succeeds in one round and fails in the other.
        d.DoIdAuth(R"({"name":"张三","idNum":"110101199003077777"})");
        d.MedDoIdAuth();
        EXPECT_TRUE(receiver->heard.empty());
        h.Step();
        const std::string answer = succeeds ? "IdAuthSuccess" : "IdAuthFailed";
        // Two requests in one frame give two answers. They are not merged.
        EXPECT_EQ(receiver->heard, (std::vector<std::string>{answer, answer}));
        d.ClearData();
        h.Step();
        EXPECT_EQ(receiver->heard.back(), "ClearDataFinish");
        // Removes the receiver before the next round makes another object of the same name, so the
        // messages have one place to go.
        h.engine().world().DestroyImmediate(o);
    }
    // The identity number passed to the check must not turn up in a log message, whatever the
    // outcome.
    for (const auto& e : log.entries()) EXPECT_EQ(e.message.find("110101199003077777"), std::string::npos);
}

TEST_F(DesktopShellTest, TheRealNameWindowReportsSuccessThenClose) {
    for (bool succeeds : {true, false}) {
        ShellSettings s;
        s.identity.succeeds = succeeds;
        DesktopShell& d = Install(s);
        std::vector<std::string> events;
        // Success is raised before close, so a handler of the close already knows the result.
        // After a failure the close comes alone.
        d.events().realNameAuthenticationSuceess.Connect([&] { events.push_back("success"); });
        d.events().realNameAuthenticationUIClose.Connect([&] { events.push_back("close"); });
        d.CallAction_Void(DesktopShell::kActionRealNameWindow, "");
        h.Step();
        const std::vector<std::string> expected =
            succeeds ? std::vector<std::string>{"success", "close"} : std::vector<std::string>{"close"};
        EXPECT_EQ(events, expected);
    }
}

TEST_F(DesktopShellTest, TheRatingRewardAnswer) {
    // The answer is JSON text, and its field names are part of what the caller reads. Without
    // changes the button is hidden and the countdown is 5.
    EXPECT_EQ(Install().CallAction_Retstr(148, ""), R"({"ifButtShow":false,"buttCloseCountdown":5})");
    ShellSettings s;
    s.rating.show = true;
    s.rating.closeCountdown = 3;
    EXPECT_EQ(Install(s).CallAction_Retstr(148, ""), R"({"ifButtShow":true,"buttCloseCountdown":3})");
    // An action number the shell does not know gives an empty text and one warning, so the caller
    // can go on.
    EXPECT_EQ(desktop->CallAction_Retstr(149, ""), "");
    EXPECT_EQ(log.Count(engine::LogType::Warning, "unknown native action 149"), 1);
}

TEST_F(DesktopShellTest, CachesAndPackagedFilesStayInsideTheirFolders) {
    assets.Write("store/remoteconfig.plist", "<plist/>");
    DesktopShell& d = Install();
    const std::string gestures = d.GetCachesFolderPath("GestureData");
    EXPECT_EQ(gestures, (data.path() / "caches" / "GestureData").string());
    // Asking for the path also creates the folder, so the caller can write into it at once.
    EXPECT_TRUE(std::filesystem::is_directory(gestures));
    EXPECT_EQ(d.GetCachesFolderPath(""), (data.path() / "caches").string());
    EXPECT_EQ(d.ReadStreamingAssetsFileAllText("store/remoteconfig.plist"), "<plist/>");
    // A file that is not there gives an empty text without a refusal. The count at the end depends
    // on that.
    EXPECT_EQ(d.ReadStreamingAssetsFileAllText("store/none.plist"), "");
    // Three ways out of a folder: straight up, from the root, and down one step before going up
    // two. Three paths in two calls make the 6 refusals counted below.
    for (const char* outside : {"../x", "/etc/passwd", "a/../../b"}) {
        EXPECT_EQ(d.GetCachesFolderPath(outside), "") << outside;
        EXPECT_EQ(d.ReadStreamingAssetsFileAllText(outside), "") << outside;
    }
    // From the caches folder "../x" would be this path. The refusal has to come before a folder is
    // made.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "x"));
    EXPECT_EQ(log.Count(engine::LogType::Error, "refused"), 6);
}

TEST_F(DesktopShellTest, NotificationsMessagesAndVibrationsAreRecorded) {
    DesktopShell& d = Install();
    d.RegisterNotification();
    d.AddCommonLocalNotifications("a", "b", "c");
    EXPECT_TRUE(d.notificationsRegistered());
    EXPECT_EQ(d.scheduledNotifications(), (std::vector<std::string>{"a", "b", "c"}));
    // Drops the scheduled entries, so the list shows what is still planned and not what was once
    // asked for.
    d.ClearAllLocalNotifications();
    EXPECT_TRUE(d.scheduledNotifications().empty());
    d.ShowMessageBox("明天登陆游戏即可领取奖励！");
    EXPECT_EQ(d.messages(), std::vector<std::string>{"明天登陆游戏即可领取奖励！"});
    // No view is set here, so the message is kept in the list and written to the log.
    EXPECT_EQ(log.Count(engine::LogType::Log, "message box: 明天登陆游戏即可领取奖励！"), 1);
    d.PlayUIImpactFeedback(1);
    d.PlayUIImpactFeedback(2);
    EXPECT_EQ(d.vibrations(), (std::vector<int>{1, 2}));
}

TEST_F(DesktopShellTest, TheBannerIsTraced) {
    DesktopShell& d = Install();
    d.ShowBanner(1);
    EXPECT_TRUE(d.bannerShown());
    d.HideAds();
    EXPECT_FALSE(d.bannerShown());
    // No Step was made, so both entries carry frame 0: the banner changes and is traced inside the
    // call, unlike the start of a video.
    EXPECT_EQ(Ads(), (std::vector<std::string>{"banner 1 show  @0", "banner  hide  @0"}));
}

}  // namespace
}  // namespace shell
