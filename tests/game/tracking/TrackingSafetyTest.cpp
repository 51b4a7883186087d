// The client against the collector tool, which checks every signature as the service does, and the
// signing key's absence from the log and the trace.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/trace/Trace.h"
#include "game/tracking/TrackingFixture.h"
#include "support/CollectorProcess.h"

namespace tracking_testing {
namespace {

using rv::KorvathHelper;

// Points the tracking client at a separate collector process instead of an in-process server. The
// three files lie in the test's data folder: the certificate the collector writes, the requests it
// records and its error output.
class TrackingSafetyTest : public TrackingFixture {
protected:
    std::filesystem::path caFile = data.path() / "collector-ca.pem";
    std::filesystem::path outFile = data.path() / "collected.jsonl";
    std::filesystem::path errFile = data.path() / "collector.err";

    // Starts the collector with the client's own key. With port 0 the system picks a free port, so
    // the address is known only once the process exists, and Deploy has to follow its
    // construction. The certificate written to caFile is made the client's CA bundle before a
    // request goes out. The caller must hold the returned pointer for as long as requests are
    // expected.
    std::unique_ptr<net_testing::CollectorProcess> StartCollector() {
        auto p = std::make_unique<net_testing::CollectorProcess>(
            std::vector<std::string>{"--port", "0", "--key", kKey, "--cert-out", caFile.string(), "--out",
                                     outFile.string()},
            errFile);
        http().SetCaBundle(caFile);
        Deploy(p->Url(""));
        return p;
    }
    // Parses the recorded requests, one JSON object per line, in the order they were written. An
    // empty text gives an empty list.
    std::vector<engine::Json> Collected() const {
        std::string text;
        engine::JsonUtil::ReadFile(outFile, text);
        std::vector<engine::Json> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(Parse(line));
        return out;
    }
};

TEST_F(TrackingSafetyTest, EveryRequestIsSignedAsTheServiceChecksIt) {
    ASSERT_TRUE(std::filesystem::exists(net_testing::CollectorProcess::Program()));
    auto collector = StartCollector();
    ASSERT_NE(collector->port(), 0);
    engine::PlayerPrefs::DeleteKey(KorvathHelper::kInstallKey);
    // The space and the slash must be escaped in the ping's query, so the signature check also
    // covers escaped text.
    shell->answers.deviceModel = "Model X/1";
    Init();
    KorvathHelper::TriggerAppStartEvent();
    // Quotes and non-ASCII text put escapes and multi-byte characters into the signed body.
    KorvathHelper::Track("getItem", {"中文 \"quoted\"", 3});
    harness->Step(120);
    Deliver();
    // The collector is stopped before its file is read, so no line is still being written.
    collector->Stop();

    const auto lines = Collected();
    ASSERT_EQ(lines.size(), 4u);  // install ping, "$install", "$login", the batch
    int gets = 0;
    for (const auto& line : lines) {
        SCOPED_TRACE(line.dump());
        EXPECT_TRUE(line["sign_ok"].get<bool>());
        if (line["method"] == "GET") {
            ++gets;
            EXPECT_EQ(line["path"], std::string("/installs.do/korva/") + kAppId);
        } else {
            EXPECT_EQ(line["path"], std::string("/v1/track/") + kAppId);
            EXPECT_TRUE(line["body"].is_object());
        }
    }
    // One GET, the ping, leaves three of the four lines as POSTs.
    EXPECT_EQ(gets, 1);
}

TEST_F(TrackingSafetyTest, TheKeyAndTheTrackingIdNeverReachTheLogOrTheTrace) {
    engine::PlayerPrefs::DeleteKey(KorvathHelper::kInstallKey);
    KorvathHelper::SetRequestTimeOut(0.3);
    Init();
    KorvathHelper::TriggerAppStartEvent();
    // From here the test walks through the client's failure paths: an error status, a server that
    // stays silent past the 0.3 second limit, no network, then a pause and a quit. Each may log or
    // trace in its own way.
    status = 503;
    KorvathHelper::TrackJust("cheat");
    Deliver();
    status = 200;
    silent = true;
    KorvathHelper::TrackJust("cheat");
    Deliver();
    silent = false;
    shell->answers.network = false;
    KorvathHelper::Track("getItem", {"a", 1});
    harness->Step(2);
    shell->answers.network = true;
    harness->Step(130);
    harness->engine().SetPaused(true);
    Deliver();
    harness->engine().BroadcastQuit();
    Deliver();

    // Without this check the loops below would pass on an empty trace.
    EXPECT_FALSE(harness->TraceEvents("http").empty());
    for (const auto& line : harness->engine().trace().lines()) {
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    }
    for (const auto& h : harness->TraceEvents("http")) {
        const std::string url = h["url"];
        EXPECT_EQ(url.find('?'), std::string::npos) << url;
        EXPECT_EQ(url.find(kAppId), std::string::npos) << url;
        // The trace holds the address as a template: the placeholder stands where the id would be,
        // and the query is cut off.
        EXPECT_NE(url.find("{appId}"), std::string::npos) << url;
    }
    ASSERT_FALSE(log.entries().empty());
    for (const auto& e : log.entries()) {
        EXPECT_EQ(e.message.find(kKey), std::string::npos) << e.message;
        EXPECT_EQ(e.stack.find(kKey), std::string::npos) << e.message;
        // True for messages that begin with "http:". Those must also be free of the application
        // id, while the key is barred from all messages and stacks.
        if (e.message.rfind("http:", 0) == 0) {
            EXPECT_EQ(e.message.find(kAppId), std::string::npos) << e.message;
        }
    }
}

}  // namespace
}  // namespace tracking_testing
