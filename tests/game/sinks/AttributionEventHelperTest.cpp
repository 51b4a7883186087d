/*
 * Checks how AttributionEventHelper::Init sets up the attribution SDK from two platform tokens.
 * Each case installs new desktop SDKs, calls Init, then compares the SDK's recorded state with the
 * engine trace and the log. The session parameter is added in each case, while the start depends
 * on the second token alone.
 */
#include "telemetry/AttributionEventHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/trace/Trace.h"
#include "game/sinks/SinksFixture.h"

namespace rv {
namespace {

using shell::AttributionSdk;

class AttributionEventHelperTest : public sinks_testing::SinksFixture {
protected:
    // Nothing of the device id or the token in the trace or the log.
    void ExpectNotShown(const std::string& secret) {
        // Searches the trace lines and the log messages, since a value could leak through either.
        for (const std::string& line : harness->engine().trace().lines())
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        for (const auto& e : log.entries()) EXPECT_EQ(e.message.find(secret), std::string::npos) << e.message;
    }
};

TEST_F(AttributionEventHelperTest, StartsOnlyWithTheAndroidTokenInProductionQuietlyInTheBackground) {
    struct Case {
        const char* what;
        std::string iOSToken, googlePlayToken;
        bool starts;
    };
    for (const Case& c : {Case{"no token", "", "", false}, Case{"a token", "", "abc123def456", true},
                          Case{"only the other platform's token", "abc123def456", "", false}}) {
        SCOPED_TRACE(c.what);
        // New SDK objects for each case, so a start or parameter from the previous one cannot
        // carry over. The trace and log are cleared after it, leaving just what Init causes.
        InstallSdks(true);
        harness->ClearTrace();
        log.Clear();
        shell->answers.deviceUid = "device-0a1b2c";

        AttributionEventHelper::Init(c.iOSToken, c.googlePlayToken);

        // Expected even without a token, when the SDK does not start.
        EXPECT_EQ(attribution->sessionParameters(),
                  (sinks_testing::Parameters{{"brenna_uid", "device-0a1b2c"}}));
        ASSERT_EQ(attribution->started(), c.starts);
        if (c.starts) {
            // The config is read only once the SDK is known to have started.
            const AttributionSdk::Config& config = *attribution->config();
            EXPECT_EQ(config.appToken, c.googlePlayToken);
            EXPECT_EQ(config.environment, AttributionSdk::Environment::Production);
            EXPECT_EQ(config.logLevel, AttributionSdk::LogLevel::Suppress);
            EXPECT_TRUE(config.sendInBackground);
            EXPECT_EQ(log.Count(engine::LogType::Log, "attribution"), 0) << "its logging is suppressed";
        }
        const auto traced = harness->TraceEvents("sdk");
        // The parameter comes first and Start second; without a start, just the parameter is
        // traced.
        ASSERT_EQ(traced.size(), c.starts ? 2u : 1u);
        EXPECT_EQ(traced[0]["call"], "AddSessionParameter");
        EXPECT_EQ(traced[0]["key"], "brenna_uid");
        if (c.starts) {
            EXPECT_EQ(traced[1]["call"], "Start");
            EXPECT_EQ(traced[1]["environment"], "production");
        }
        ExpectNotShown("device-0a1b2c");
        ExpectNotShown("abc123def456");
    }
}

TEST_F(AttributionEventHelperTest, WithoutAnSdkItLogsAndGoesOn) {
    // Null pointers stand for a platform without SDKs; Init must then give one warning and return.
    shell::SdkModule::Install(harness->engine(), nullptr, nullptr);
    AttributionEventHelper::Init("", "abc123def456");
    EXPECT_EQ(log.Count(engine::LogType::Warning, "no attribution SDK"), 1);
}

}  // namespace
}  // namespace rv
