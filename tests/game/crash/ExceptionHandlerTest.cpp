/*
 * Faults written through the engine's log are turned into signed JSON reports, and these tests
 * check what is sent, when, and when nothing is. A log call reaches the handler at once and the
 * request starts inside that call, so the in-flight count can be read on the very next line.
 * Delivery needs engine frames, which StepUntilArrived runs before the tests look at what the
 * server received. Tests that change the deployment settings do so before they add the handler.
 * The scoped clock and UTC offset make the report's time fields predictable.
 */
#include "telemetry/ExceptionHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/GameClock.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Logger.h"
#include "engine/net/Md5.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/JsonUtil.h"
#include "game/crash/CrashFixture.h"
#include "support/CollectorProcess.h"
#include "telemetry/ExceptionHandlerData.h"

namespace rv {
namespace {

using namespace std::chrono;
using engine::LogType;

// A parse failure is recorded without stopping the test, since gtest's fatal assertions cannot be
// used in a function that returns a value. Callers then go on with whatever was parsed.
engine::Json Body(const net_testing::ReceivedRequest& r) {
    engine::Json j;
    std::string error;
    EXPECT_TRUE(engine::JsonUtil::Parse(r.body, j, error)) << error << ": " << r.body;
    return j;
}

class ExceptionHandlerTest : public crash_testing::CrashFixture {};

TEST_F(ExceptionHandlerTest, OnlyExceptionsAndAssertionsAreReported) {
    AddHandler();
    struct Case {
        const char* what;
        // Held as a callable so the log call runs inside the loop, between the two readings of the
        // in-flight count, and not while the table is built.
        std::function<void()> log;
        const char* v1;       // the report's log type
        const char* message;  // the report's message; nothing reported when null
    };
    const std::vector<Case> cases = {
        {"error", [] { engine::Debug::LogError("texture missing"); }, "", nullptr},
        {"warning", [] { engine::Debug::LogWarning("slow frame"); }, "", nullptr},
        {"plain log", [] { engine::Debug::Log("level loaded"); }, "", nullptr},
        {"exception object", [] { engine::Debug::LogException(std::runtime_error("null stage")); }, "4",
         "null stage"},
        {"exception text", [] { engine::Debug::LogException("bad graph"); }, "4", "bad graph"},
        {"failed assertion", [] { engine::Debug::Assert(false, "index in range"); }, "1", "index in range"},
        {"assertion that holds", [] { engine::Debug::Assert(true, "never shown"); }, "", nullptr},
        {"assertion line", [] { engine::Debug::LogAssertion("mode ended twice"); }, "1", "mode ended twice"},
    };
    std::vector<std::pair<std::string, std::string>> expected;  // log type and message of each report
    for (const Case& c : cases) {
        // No frame runs inside this loop, so earlier requests are still in flight. Only the
        // difference tells what this one case started: by the last case four are under way, two of
        // type 4 and two of type 1.
        const std::size_t before = http().inFlight();
        c.log();
        EXPECT_EQ(http().inFlight() - before, c.message ? 1u : 0u) << c.what;
        if (c.message) expected.emplace_back(c.v1, c.message);
    }
    ASSERT_TRUE(StepUntilArrived(expected.size()));
    // Requests travel side by side: they arrive in any order.
    std::vector<std::pair<std::string, std::string>> arrived;
    for (const auto& r : server.requests()) {
        const engine::Json body = Body(r);
        arrived.emplace_back(body["v1"], body["v2"]);
        EXPECT_FALSE(body["logContent"].get<std::string>().empty()) << "the captured stack";
    }
    // Both lists are sorted so that arrival order does not matter while duplicates still count.
    // The expected order becomes the two type 1 messages, "index in range" and "mode ended twice",
    // then "bad graph" and "null stage" of type 4.
    std::sort(expected.begin(), expected.end());
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(arrived, expected);
}

TEST_F(ExceptionHandlerTest, TheReportIsExactJsonSignedWithTheApplicationIdOverHttps) {
    // 2026-03-03 21:06:07 UTC, eight hours east.
    const auto now = sys_days{year{2026} / 3 / 3} + hours{21} + minutes{6} + seconds{7};
    // The clock is frozen because the report carries a time to the second and the body is compared
    // byte for byte.
    GameClock::ScopedSource clock([now] { return GameClock::TimePoint{now}; });
    // Eight hours on top of 21:06:07 pass midnight, so the report must read 05:06:07 on the next
    // day. A shift applied to the hour alone would leave the date at 03-03.
    ExceptionHandlerData::ScopedUtcOffset offset(hours{8});
    // With the test open, the report takes confVersion from AbTest instead of deriving it from the
    // application version.
    AbTest::IsOpenABTest = true;
    AbTest::confVersion = "1";
    AddHandler();

    // The quote, backslash, newline and tab each need a JSON escape, while the Chinese characters
    // must go out as plain UTF-8. The message becomes v2 and the stack becomes logContent.
    engine::Logger::Instance().Write(LogType::Exception, "NullReference: \"stage\" \\ 关卡",
                                     "at Stage.Begin()\n\tat GameManager.Run()\n");
    ASSERT_TRUE(StepUntilArrived(1));

    // Compared as text and not as parsed JSON because the signature covers the exact bytes. Member
    // order, the missing whitespace and the trailing spaces of localTimeZone are all part of what
    // is signed.
    const std::string expected =
        std::string("{\"udid\":\"0123456789abcdef0123456789abcdef\",\"appId\":\"com.example.riddle\",") +
        "\"deviceType\":\"Android\",\"channel\":\"GOOGLE_PLAY\",\"version\":\"" +
        engine::Application::version() +
        "\",\"confVersion\":\"1\",\"logType\":\"crash\","
        "\"logContent\":\"at Stage.Begin()\\n\\tat GameManager.Run()\\n\",\"deviceModel\":\"TestDevice\","
        "\"osVersion\":\"Android 13\",\"localTime\":\"2026-03-04 05:06:07\","
        "\"localTimeZone\":\"GMT+08:00                      \",\"v1\":\"4\","
        "\"v2\":\"NullReference: \\\"stage\\\" \\\\ 关卡\",\"v3\":\"\",\"v4\":\"\",\"v5\":\"\",\"v6\":\"\","
        "\"v7\":\"\",\"v8\":\"\"}";
    const net_testing::ReceivedRequest r = server.requests().at(0);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/v2/app_log");
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    EXPECT_EQ(r.body, expected);
    // The signature is the MD5 hex digest of the body with the application id appended directly,
    // with no separator.
    EXPECT_EQ(r.Header("sign"), engine::Md5::Hex(expected + crash_testing::kAppId));
}

TEST_F(ExceptionHandlerTest, WithoutTheAbTestTheConfVersionIsTheAppVersionDigits) {
    AddHandler();
    engine::Debug::LogException("boom");
    ASSERT_TRUE(StepUntilArrived(1));
    EXPECT_EQ(Body(server.requests().at(0))["confVersion"],
              ExceptionHandlerData::VersionDigits(engine::Application::version()));

    // The dots are dropped and zeros are appended up to four digits: "2.1" gives "21" and then
    // "2100". Longer results are not cut, so "1.10.12" gives five digits, and a leading zero as in
    // "0100" survives because the result is text.
    const std::pair<const char*, const char*> versions[] = {
        {"1.0.6", "1060"}, {"0.1.0", "0100"}, {"2.1", "2100"}, {"1.10.12", "11012"}, {"", "0000"}};
    for (const auto& [version, digits] : versions)
        EXPECT_EQ(ExceptionHandlerData::VersionDigits(version), digits);
}

TEST_F(ExceptionHandlerTest, TheCollectorFindsTheSignatureValidForTheApplicationId) {
    const auto ca = data.path() / "collector-ca.pem";
    const auto out = data.path() / "collected.jsonl";
    // Port 0 lets the system choose a free port, which is read back from the collector below. The
    // application id is passed in because the collector needs it to check signatures itself.
    net_testing::CollectorProcess collector(
        {"--port", "0", "--cert-out", ca.string(), "--out", out.string(), "--app-id", crash_testing::kAppId},
        data.path() / "collector-stderr.txt");
    ASSERT_GT(collector.port(), 0);
    // The client must be given the collector's own CA file, or the secure connection to it would
    // be refused.
    http().SetCaBundle(ca);
    // The current settings are copied and only the address is replaced, so the other values the
    // handler reads stay as the fixture set them.
    DeploySettings deploy = DeploySettings::Current();
    deploy.crashLogService = collector.Url("");
    DeploySettings::SetCurrent(deploy);
    AddHandler();

    engine::Debug::LogAssertion("collected");
    // The count is zero because the report goes to the collector and not to the fixture's server.
    // The file read below relies on delivery being over when this returns.
    ASSERT_TRUE(StepUntilArrived(0));
    std::string text;
    ASSERT_TRUE(engine::JsonUtil::ReadFile(out, text));
    engine::Json line;
    std::string error;
    // The whole file is parsed as one JSON value, which works only because exactly one report was
    // collected.
    ASSERT_TRUE(engine::JsonUtil::Parse(text, line, error)) << error << ": " << text;
    EXPECT_EQ(line["method"], "POST");
    EXPECT_EQ(line["path"], "/v2/app_log");
    EXPECT_EQ(line["sign_ok"], true);
    EXPECT_EQ(line["body"]["v2"], "collected");
    EXPECT_EQ(collector.Stop(), 0);
}

// Identical faults are neither merged nor limited: three equal messages in one frame give three
// requests.
TEST_F(ExceptionHandlerTest, EveryOccurrenceIsReportedSeparately) {
    AddHandler();
    for (int i = 0; i < 3; ++i) engine::Debug::LogException("same fault");
    EXPECT_EQ(http().inFlight(), 3u);
    ASSERT_TRUE(StepUntilArrived(3));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& r : requests) EXPECT_EQ(Body(r)["v2"], "same fault");
}

TEST_F(ExceptionHandlerTest, OfflineNothingIsSentKeptOrQuit) {
    // Quitting is switched on here to show that it depends on a report being started: offline
    // there is no report and so no quit.
    engine::Object* app = AddHandler(true, true);
    shell->answers.network = false;
    engine::Debug::LogException("while offline");
    engine::Debug::LogAssertion("while offline");
    EXPECT_EQ(http().inFlight(), 0u);
    EXPECT_FALSE(harness->engine().quitRequested());

    shell->answers.network = true;
    // Switched off before the next fault, which would otherwise ask the engine to quit while
    // frames are still needed for delivery.
    app->GetComponent<ExceptionHandler>()->IsQuitWhenException = false;
    engine::Debug::LogException("back online");
    ASSERT_TRUE(StepUntilArrived(1));
    const auto requests = server.requests();
    // Had the two offline faults been queued, three requests would have arrived.
    ASSERT_EQ(requests.size(), 1u) << "nothing was kept for later";
    EXPECT_EQ(Body(requests[0])["v2"], "back online");
}

TEST_F(ExceptionHandlerTest, ALogServiceThatIsNotHttpsGetsNothing) {
    DeploySettings deploy = DeploySettings::Current();
    // The address names the running test server, so the scheme is the only thing that marks it as
    // unusable.
    deploy.crashLogService = "http://127.0.0.1:" + std::to_string(server.port());
    DeploySettings::SetCurrent(deploy);
    AddHandler();
    engine::Debug::LogException("plain text would show the device id");
    EXPECT_EQ(http().inFlight(), 0u);
}

TEST_F(ExceptionHandlerTest, QuitsRightAfterStartingAReportWhenAsked) {
    struct Case {
        const char* what;
        bool quitWhenException;
        LogType type;
        bool quits;
    };
    for (const Case& c :
         {Case{"exception", true, LogType::Exception, true}, Case{"assertion", true, LogType::Assert, true},
          Case{"error line", true, LogType::Error, false},
          Case{"switch off", false, LogType::Exception, false}}) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh run, since a quit request or an open report left by the case
        // before would spoil both checks.
        NewRun();
        AddHandler(true, c.quitWhenException);
        engine::Logger::Instance().Write(c.type, "fault", "stack");
        EXPECT_EQ(harness->engine().quitRequested(), c.quits);
        // Even in the cases that quit, one request is already in flight when the log call returns.
        // An error line starts neither a report nor a quit.
        EXPECT_EQ(http().inFlight(), c.type == LogType::Error ? 0u : 1u) << "the report goes out first";
    }
}

TEST_F(ExceptionHandlerTest, ListensWhileItLivesAcrossSceneLoadsOnlyWhenItIsAHandler) {
    assets.Write("Scenes/Next.scene.json", "{\"objects\": []}");
    engine::Object* off = AddHandler(false);
    // A component that is switched off as a handler does not move its object out of the loaded
    // scene.
    EXPECT_NE(off->sceneHandle(), engine::World::kDontDestroyOnLoadScene);
    engine::Debug::LogException("nobody listens");
    EXPECT_EQ(http().inFlight(), 0u);

    engine::Object* app = AddHandler(true);
    EXPECT_EQ(app->sceneHandle(), engine::World::kDontDestroyOnLoadScene);
    harness->engine().scenes().LoadScene("Next");
    harness->Step(2);
    // The object outlives the load only because it was moved to the persistent scene. This is
    // checked before the listener is tried again.
    ASSERT_NE(app->GetComponent<ExceptionHandler>(), nullptr);
    engine::Debug::LogException("after the load");
    EXPECT_EQ(http().inFlight(), 1u);

    // Destruction takes effect at once, so the next fault finds no listener and the count stays at
    // 1. The request already started does not depend on its handler and still arrives.
    harness->engine().world().DestroyImmediate(app);
    engine::Debug::LogException("after the handler went");
    EXPECT_EQ(http().inFlight(), 1u);
    ASSERT_TRUE(StepUntilArrived(1));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ExceptionHandlerTest, AFaultWhileReportingStartsNoSecondReport) {
    AddHandler();
    // The clock logs an exception while the report is being built.
    GameClock::ScopedSource clock([] {
        engine::Debug::LogException("clock fault");
        // A usable time is still returned, so the outer report can be completed after the nested
        // fault.
        return std::chrono::system_clock::now();
    });
    engine::Debug::LogException("first fault");
    // Without a guard, each report would read the clock, which would log another exception and
    // start another report without end. The nested fault is dropped, not kept for later.
    EXPECT_EQ(http().inFlight(), 1u);
    ASSERT_TRUE(StepUntilArrived(1));
    EXPECT_EQ(Body(server.requests().at(0))["v2"], "first fault");
}

}  // namespace
}  // namespace rv
