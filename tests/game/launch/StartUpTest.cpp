/*
 * Checks what loading the first scene sets going: the components, shell calls, log messages and
 * stored values it leaves, and their order. The remote step has two paths. With "rmtcfg_inited"
 * stored beforehand it runs within the load itself, at frame 0; without it, a delayed call runs it
 * at 3 s, which is frame 180. The tests therefore seed preferences first, call StartUp, and step
 * only where they follow the delay or the launch window. Preferences outlive NewRun, so loops
 * delete or overwrite what an earlier case stored.
 */
#include "core/ApplicationScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "core/GameData.h"
#include "engine/core/Logger.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/trace/Trace.h"
#include "game/launch/LaunchFixture.h"
#include "level/LevelDataManager.h"
#include "skins/SkinManager.h"
#include "telemetry/ExceptionHandler.h"
#include "telemetry/KorvathHelper.h"
#include "telemetry/SocialEventHelper.h"
#include "ui/UIManager.h"
#include "villa/RoomDataManager.h"

namespace rv {
namespace {

using engine::LogType;

// The helpers turn components, shell calls and log messages into plain positions and lists, so
// that an order can be checked with one comparison.
class StartUpTest : public launch_testing::LaunchFixture {
protected:
    // Positions of the per-run components on the application object: -1 when missing.
    static int PositionOf(const ApplicationScene& app, const engine::TypeInfo& type) {
        const auto all = app.gameObject().GetComponents<engine::Component>();
        for (std::size_t i = 0; i < all.size(); ++i) {
            // IsA also accepts a derived type, and the first match counts.
            if (all[i]->GetType().IsA(type)) return static_cast<int>(i);
        }
        return -1;
    }
    // The shell calls among `names`, in order.
    std::vector<std::string> ShellCalls(const std::vector<std::string>& names) const {
        // Calls not asked for are dropped, while repeated ones stay: a call made twice is listed
        // twice, so comparing the list checks the number of calls as well as their order.
        std::vector<std::string> out;
        for (const auto& c : shell->calls()) {
            if (std::find(names.begin(), names.end(), c.name) != names.end()) out.push_back(c.name);
        }
        return out;
    }
    // The log messages that contain one of `texts`, as the text they contain, in order.
    std::vector<std::string> LogOrder(const std::vector<std::string>& texts) const {
        std::vector<std::string> out;
        for (const auto& e : log.entries()) {
            for (const auto& t : texts) {
                // A message that contains two of the texts gives two results, in the order of
                // `texts`.
                if (e.message.find(t) != std::string::npos) out.push_back(t);
            }
        }
        return out;
    }
};

TEST_F(StartUpTest, RemoteConfigReadyStartsEverythingInTheCreationFrame) {
    RemoteConfigReady();
    // Makes the later check mean something: the client found after StartUp was made by this
    // start-up.
    ASSERT_FALSE(KorvathHelper::IsInited()) << "a new run starts without a tracking client";
    // This switch and the next are put to the opposite of what start-up should leave, so the
    // checks below see a change and not a default.
    engine::Input::SetMultiTouchEnabled(true);
    engine::Logger::Instance().SetOutputEnabled(true);
    ApplicationScene* app = StartUp();
    ASSERT_TRUE(app);
    EXPECT_FALSE(engine::Logger::Instance().outputEnabled()) << "start-up switches console output off";
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    // No step has been taken, so everything checked up to the first StepToFrame happened while the
    // scene loaded.
    EXPECT_EQ(FrameNow(), 0);

    EXPECT_EQ(log.Count(LogType::Log, "Remote Config Inited. Go Ahead."), 1);
    // The remote step has run already, and no delayed call may be left to run it again.
    EXPECT_FALSE(app->IsInvoking("InitRemoteAB"));
    const std::vector<int> order{PositionOf(*app, ExceptionHandler::StaticType()),
                                 PositionOf(*app, AdsManager::StaticType()),
                                 PositionOf(*app, LevelDataManager::StaticType()),
                                 PositionOf(*app, SkinManager::StaticType()),
                                 PositionOf(*app, RoomDataManager::StaticType())};
    // Together with the strictly rising order below, this proves that all five are there. A
    // missing one has position -1: in front it fails here, and further back, as in 2, 3, -1, 5, 6,
    // it breaks the order.
    EXPECT_GE(order.front(), 0);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()) &&
                std::adjacent_find(order.begin(), order.end()) == order.end())
        << "crash reporter, ad manager, level statistics, skins, rooms, in this order";
    EXPECT_EQ(AdsManager::InterstitialGapTime, 0) << "the shipped edition does not pace interstitials";
    // The static instance must be the component on the application object, not one made elsewhere.
    EXPECT_EQ(LevelDataManager::Instance(), app->GetComponent<LevelDataManager>());
    EXPECT_TRUE(app->GetComponent<SocialEventHelper>()) << "the scene's own analytics sink";
    EXPECT_TRUE(KorvathHelper::IsInited());

    ASSERT_TRUE(UIManager::Instance()) << "created from UI/UIRoot";
    EXPECT_EQ(UIManager::Instance()->gameObject().name(), "UIRoot");
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"LaunchLoading"}));

    // "StartBanner" is expected twice, once before the consent query and once after it.
    EXPECT_EQ(
        ShellCalls({"Start", "IsDomesticAdPackage", "AuthenticateLocalUser", "SetTandeoNativeAndroidVersion",
                    "GetGDPRAdsConsent", "StartBanner"}),
        (std::vector<std::string>{"Start", "IsDomesticAdPackage", "AuthenticateLocalUser",
                                  "SetTandeoNativeAndroidVersion", "StartBanner", "GetGDPRAdsConsent",
                                  "StartBanner"}));
    ASSERT_EQ(shell->CallsNamed("Start").size(), 1u);
    // The identifier comes from the deploy settings the fixture puts in place before each test.
    EXPECT_EQ(shell->CallsNamed("Start")[0].args, (std::vector<std::string>{kApplicationId}));
    EXPECT_EQ(shell->CallsNamed("SetTandeoNativeAndroidVersion")[0].args, (std::vector<std::string>{"2"}));
    EXPECT_EQ(LogOrder({"##########AB Test version", "*** Authenticate: success = True",
                        "Remote Config Inited. Go Ahead.", "========UI OnScene Loaded"}),
              (std::vector<std::string>{"##########AB Test version", "*** Authenticate: success = True",
                                        "Remote Config Inited. Go Ahead.", "========UI OnScene Loaded"}));

    // The first play goes straight into the first level, no sooner than 3.2 seconds in.
    StepToFrame(191);
    EXPECT_FALSE(LoadOf("L0_0"));
    Step();
    const auto loaded = LoadOf("L0_0");
    ASSERT_TRUE(loaded);
    EXPECT_EQ((*loaded)["frame"], 192);
    EXPECT_NEAR((*loaded)["t"].get<double>(), 3.2, 1e-6);

    // Done last, so that the log and the trace cover the whole way into the first level. The
    // fixture's key was in use by then, as the tracking client is running.
    for (const auto& e : log.entries()) {
        EXPECT_EQ(e.message.find(kSigningKey), std::string::npos) << "logged: " << e.message;
    }
    for (const auto& line : Engine().trace().lines()) {
        EXPECT_EQ(line.find(kSigningKey), std::string::npos) << "traced: " << line;
    }
}

TEST_F(StartUpTest, RemoteConfigNotReadyWaitsThreeSecondsForTheRemoteStep) {
    // "rmtcfg_inited" is left unset here, which selects the delayed path.
    ASSERT_FALSE(KorvathHelper::IsInited());
    ApplicationScene* app = StartUp();
    ASSERT_TRUE(app);
    EXPECT_EQ(log.Count(LogType::Log, "Remote Config Not Inited. Delay Init."), 1);
    EXPECT_TRUE(app->IsInvoking("InitRemoteAB"));
    // The per-run components belong to the remote step, so they are still missing as well.
    EXPECT_FALSE(app->GetComponent<LevelDataManager>());
    EXPECT_FALSE(KorvathHelper::IsInited());

    // Frame 179 is about 2.98 s, the last frame before the delayed call is due.
    StepToFrame(179);
    EXPECT_FALSE(KorvathHelper::IsInited()) << "not before 3 seconds";
    EXPECT_FALSE(app->GetComponent<ExceptionHandler>());
    Step();  // 3.0 s
    EXPECT_TRUE(KorvathHelper::IsInited());
    EXPECT_TRUE(app->GetComponent<ExceptionHandler>());
    EXPECT_TRUE(app->GetComponent<LevelDataManager>());
    EXPECT_FALSE(app->IsInvoking("InitRemoteAB")) << "one delayed call only";

    // The launch window waits for the tracking client, but that is ready at 3.0 s, so the
    // hand-over still comes at 3.2 s.
    StepToFrame(192);
    const auto loaded = LoadOf("L0_0");
    ASSERT_TRUE(loaded);
    EXPECT_EQ((*loaded)["frame"], 192);
    // A call repeated every 3 s would come again at frame 360 and add a second component by now.
    StepToFrame(400);
    EXPECT_EQ(app->gameObject().GetComponents<LevelDataManager>().size(), 1u);
}

TEST_F(StartUpTest, TheDelayedRemoteStepUsesTheValuesOfThatMoment) {
    struct Case {
        const char* confversion;      // nullptr: no value
        const char* lastconfversion;  // nullptr: no value
        GameModeType mode;
    };
    // A first value of 1063 or none means an old user, and then the last version decides: 1063
    // with 1060 gives the default mode, none with 1062 gives mode C. If the last version is
    // missing too, the player stays an old user.
    const Case cases[] = {
        {"1061", "1062", GameModeType::Mode_B},  // the last version is only asked for an old user
        {"1062", nullptr, GameModeType::Mode_C},        {"1063", "1060", GameModeType::Mode_Default},
        {"1063", nullptr, GameModeType::Mode_OldUser},  {nullptr, "1062", GameModeType::Mode_C},
        {nullptr, nullptr, GameModeType::Mode_OldUser},
    };
    for (const Case& c : cases) {
        NewRun();
        ASSERT_TRUE(StartUp());
        const std::string what = std::string(c.confversion ? c.confversion : "-") + "/" +
                                 (c.lastconfversion ? c.lastconfversion : "-");
        EXPECT_EQ(GameData::ABGameType(), GameModeType::Mode_B) << "the edition's mode until then; " << what;
        // The player joins the test and the values arrive before the delayed step; readiness is not
        // asked again.
        GameData::SetUserABTest(true);
        if (c.confversion) engine::PlayerPrefs::SetString("rmtcfg_confversion", c.confversion);
        if (c.lastconfversion) engine::PlayerPrefs::SetString("rmtcfg_lastconfversion", c.lastconfversion);
        StepToFrame(180);
        EXPECT_EQ(GameData::ABGameType(), c.mode) << what;
        // The version follows from the mode that was settled on, not from the stored value: 1063
        // with 1060 ends as "1060".
        EXPECT_EQ(GameData::Version_ABTest(), std::to_string(1060 + static_cast<int>(c.mode))) << what;
        // The next case may have no value for one of these keys and would otherwise find this one.
        engine::PlayerPrefs::DeleteKey("rmtcfg_confversion");
        engine::PlayerPrefs::DeleteKey("rmtcfg_lastconfversion");
    }
}

TEST_F(StartUpTest, SetABTypeMapsTheConfigurationVersion) {
    struct Case {
        int version;
        GameModeType mode;
    };
    // Only 1060 to 1062 name a mode of their own; other numbers fall to the old user. -1061 shows
    // that the sign counts, and 1 that a bare mode number is not taken for a version.
    const Case cases[] = {{1060, GameModeType::Mode_Default}, {1061, GameModeType::Mode_B},
                          {1062, GameModeType::Mode_C},       {1063, GameModeType::Mode_OldUser},
                          {0, GameModeType::Mode_OldUser},    {-1061, GameModeType::Mode_OldUser},
                          {1, GameModeType::Mode_OldUser}};
    for (const Case& c : cases) {
        // Starts from a mode other than the expected one, so a call that changes nothing fails.
        GameData::SetTestModeABType(GameModeType::Mode_C == c.mode ? GameModeType::Mode_B
                                                                   : GameModeType::Mode_C);
        ApplicationScene::SetABType(c.version);
        EXPECT_EQ(GameData::ABGameType(), c.mode) << c.version;
    }
    ApplicationScene::SetABType(1061);
    // The version text follows the mode, too.
    EXPECT_EQ(GameData::Version_ABTest(), "1061");
}

TEST_F(StartUpTest, TheEditionForcesModeBAndStoresTheVersionOnAFirstInstall) {
    struct Case {
        std::optional<int> trackingInstalled;  // "_KRV_INSTALL" before the start
        bool versionStored;
    };
    // No value and 0 both count as a first install, so the version is stored; 1 means installed
    // before, and nothing is stored.
    const Case cases[] = {{std::nullopt, true}, {0, true}, {1, false}};
    for (const Case& c : cases) {
        NewRun();
        // An earlier case stored it, and the last case expects it to be absent.
        engine::PlayerPrefs::DeleteKey("ABInitVersion");
        if (c.trackingInstalled) engine::PlayerPrefs::SetInt("_KRV_INSTALL", *c.trackingInstalled);
        // Joined beforehand, so that the false expected below is start-up's doing.
        GameData::SetUserABTest(true);
        ASSERT_TRUE(StartUp());
        const std::string what = c.trackingInstalled ? std::to_string(*c.trackingInstalled) : "none";
        const auto version = Stored("ABInitVersion");
        ASSERT_EQ(version.has_value(), c.versionStored) << what;
        if (version) {
            EXPECT_EQ(version->s, "1.0.6") << what;
        }
        EXPECT_FALSE(GameData::GetUserABTest()) << what;
        // The key must exist: the player was taken out by a stored value, not by a default.
        ASSERT_TRUE(Stored("ABTest")) << what;
        // Remote configuration is not ready in this test, so the mode is the edition's own, set
        // while the scene loaded.
        EXPECT_EQ(GameData::ABGameType(), GameModeType::Mode_B) << what;
        EXPECT_EQ(GameData::GetLoginDays(), 1) << "the login day is booked; " << what;
        // Clears the install mark and the login record, so the next case starts as a first day
        // again and its count of 1 is newly booked.
        engine::PlayerPrefs::DeleteKey("_KRV_INSTALL");
        engine::PlayerPrefs::DeleteKey("LoginDays");
        engine::PlayerPrefs::DeleteKey("LoginDate");
    }
}

TEST_F(StartUpTest, TheSignInResultIsOnlyLogged) {
    for (bool signedIn : {true, false}) {
        NewRun();
        // Has to be in place before StartUp, as the result is logged while the first scene loads.
        shell->answers.signedIn = signedIn;
        RemoteConfigReady();
        ASSERT_TRUE(StartUp());
        // Both messages are counted, so exactly one result is logged, and the right one.
        EXPECT_EQ(log.Count(LogType::Log, "*** Authenticate: success = True"), signedIn ? 1 : 0);
        EXPECT_EQ(log.Count(LogType::Log, "*** Authenticate: success = False"), signedIn ? 0 : 1);
        EXPECT_TRUE(KorvathHelper::IsInited()) << "start-up goes on either way";
        // Otherwise the second case would still find the message of the first.
        log.Clear();
    }
}

TEST_F(StartUpTest, OnlyAPlayerWhoClearedEveryLevelKeepsTheClearTimes) {
    struct Case {
        int levelIndex;
        int kept;  // of 4 stored
    };
    // The level index is the position of the next level to play. With three levels, 2 means that
    // the last one is still open and the count drops to 0; from 3 on all are cleared and the 4
    // stays.
    const Case cases[] = {{0, 0}, {kLevelCount - 1, 0}, {kLevelCount, 4}, {kLevelCount + 5, 4}};
    for (const Case& c : cases) {
        NewRun();
        RemoteConfigReady();
        engine::PlayerPrefs::SetInt("LevelIndex", c.levelIndex);
        // Stored anew for each case, since an earlier one has set it to 0.
        engine::PlayerPrefs::SetInt("通关次数", 4);
        ASSERT_TRUE(StartUp());
        EXPECT_EQ(GameData::GetLevelClearTimes(), c.kept) << "level index " << c.levelIndex;
    }
}

TEST_F(StartUpTest, AnExistingWindowManagerIsKept) {
    // Made before the first scene loads, so start-up finds a window manager in place.
    UIManager* existing = CreateRoot();
    ASSERT_TRUE(existing);
    RemoteConfigReady();
    ASSERT_TRUE(StartUp());
    Step();
    EXPECT_EQ(UIManager::Instance(), existing);
    // A second root would log this message, so its absence shows that none was tried.
    EXPECT_EQ(log.Count(LogType::Log, "a UI root exists already"), 0) << "no second root was made";
    // The launch window opens in the manager that was there before.
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"LaunchLoading"}));
}

TEST_F(StartUpTest, ASecondFirstSceneDoesNotStartAgain) {
    RemoteConfigReady();
    ApplicationScene* app = StartUp();
    ASSERT_TRUE(app);
    // Forgets the calls of the first start, so the empty lists below speak of the second load
    // alone.
    shell->ClearCalls();
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("ApplicationScene"));
    Step();
    // The same pointer as before: the object outlives the scene change, and the one in the newly
    // loaded scene does not take its place.
    EXPECT_EQ(ZephApplication::instance(), app) << "the first application object stays";
    EXPECT_TRUE(shell->CallsNamed("Start").empty());
    EXPECT_TRUE(shell->CallsNamed("GetGDPRAdsConsent").empty());
    // Running the start again would have added a second one to the same object.
    EXPECT_EQ(app->gameObject().GetComponents<LevelDataManager>().size(), 1u);
}

}  // namespace
}  // namespace rv
