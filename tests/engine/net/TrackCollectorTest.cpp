// The local tracking collector (tools/TrackCollector), driven through the engine's HTTP module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/CollectorProcess.h"
#include "engine/net/HttpModule.h"
#include "engine/net/Md5.h"
#include "engine/util/JsonUtil.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace {

using namespace std::chrono_literals;
using engine::HttpModule;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::Md5;
using net_testing::CollectorProcess;

// Longest real time Exchange waits for one answer. It stays above the 15 second timeout that Post
// sets, so a request that times out reports its own error before the loop gives up.
constexpr auto kBound = 20s;
// Reaches the collector through the deploy file or through --key. A valid sign header is the
// lower-case MD5 hex of the signed text followed directly by this key.
constexpr const char* kKey = "0123456789abcdef";
// Crash logs sent to /v2/app_log are signed with this id in place of kKey.
constexpr const char* kAppId = "com.example.collector";

std::string ReadText(const std::filesystem::path& file) {
    std::string text;
    engine::JsonUtil::ReadFile(file, text);
    return text;
}

// A final newline adds no empty entry, so "a\nb\n" gives two lines and the size equals the number
// of records written.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class TrackCollectorTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so a collector that was not built
    // shows up as one clear message.
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(CollectorProcess::Program()))
            << CollectorProcess::Program() << " is not built";
    }

    // Runs the collector with `args` plus its certificate and output files, trusting its certificate.
    std::unique_ptr<CollectorProcess> Start(std::vector<std::string> args) {
        // Port 0 leaves the choice of a free port to the system, so the tests take the real one
        // from port() and build their addresses with Url(). The vector is a copy, so the caller's
        // list stays as it was.
        args.insert(args.end(), {"--port", "0", "--cert-out", caFile.string(), "--out", outFile.string()});
        auto p = std::make_unique<CollectorProcess>(args, errFile);
        http.SetCaBundle(caFile);
        return p;
    }

    // Sends and steps frames until the answer came (bounded).
    HttpResponse Exchange(HttpRequest request) {
        // Send returns before the answer exists. The callback fills these two locals while the
        // loop below steps the engine, so without the stepping nothing would be delivered.
        HttpResponse got;
        bool done = false;
        http.Send(std::move(request), [&](const HttpResponse& r) {
            got = r;
            done = true;
        });
        const auto until = std::chrono::steady_clock::now() + kBound;
        while (!done && std::chrono::steady_clock::now() < until) {
            harness.Step();
            // The collector is a separate process. The short sleep gives it time to run and keeps
            // this loop from spinning.
            std::this_thread::sleep_for(1ms);
        }
        // This has to be EXPECT, because ASSERT returns without a value and cannot be used in a
        // function that returns one. After a timeout the caller gets a default response.
        EXPECT_TRUE(done) << "no answer";
        return got;
    }

    static HttpRequest Post(std::string url, std::string body, std::string sign) {
        HttpRequest r;
        r.method = "POST";
        r.url = std::move(url);
        r.body = std::move(body);
        r.headers = {{"Content-Type", "application/json"}};
        // An empty signature leaves the header out altogether, which is how the unsigned case is
        // made.
        if (!sign.empty()) r.headers.emplace_back("sign", std::move(sign));
        r.timeoutSeconds = 15;
        return r;
    }

    // Members are built in this order and destroyed in reverse, so the capture exists before the
    // engine starts and outlives it.
    testing_support::LogCapture log;
    testing_support::TempDir dir;
    // The three paths are built from dir, so they must stay below it.
    std::filesystem::path caFile = dir.path() / "collector-ca.pem";
    std::filesystem::path outFile = dir.path() / "arrived.jsonl";
    std::filesystem::path errFile = dir.path() / "collector-stderr.txt";
    testing_support::EngineHarness harness;
    // Refers into the engine owned by harness, so it must be declared after it.
    HttpModule& http = HttpModule::Of(harness.engine());
};

// Nine requests go out one after another and the output file is then compared with the table by
// index, so the order of the cases is part of the check.
TEST_F(TrackCollectorTest, RecordsEachRequestWithItsSignatureCheck) {
    const auto deploy = dir.Write("deploy.json", std::string("{\"applicationId\": \"") + kAppId +
                                                     "\", \"signingKey\": \"" + kKey + "\"}");
    auto collector = Start({"--deploy", deploy.string()});
    ASSERT_GT(collector->port(), 0) << ReadText(errFile);

    const std::string track = "{\"$uid\":\"u1\",\"$events\":[{\"$action\":\"$login\",\"$seq\":1}]}";
    const std::string crash = "{\"udid\":\"u1\",\"appId\":\"com.example.collector\",\"logType\":\"crash\"}";
    // The signed text is everything after "/installs.do/korva/", query included. Its first five
    // characters are "1000?", so substr(5) yields the bare query that the collector records, with
    // %20 still encoded.
    const std::string install = "1000?id=dev-1&network=DESKTOP&country=CN&deviceName=My%20Phone";
    std::string upper = Md5::Hex(track + kKey);
    // The same digest in capitals must be refused, so the collector's comparison is
    // case-sensitive. The cast to unsigned char is needed because toupper is undefined for
    // negative values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    struct Case {
        const char* name;
        HttpRequest request;
        std::string line;  // what the collector writes
    };
    HttpRequest ping;
    // No method is set here, and the expected record shows that such a request goes out as GET.
    ping.url = collector->Url("/installs.do/korva/" + install);
    ping.headers = {{"sign", Md5::Hex(install + kKey)}};
    // The copy keeps the signature of the original text, so adding "&extra=1" to the address makes
    // it stop matching.
    HttpRequest badPing = ping;
    badPing.url = collector->Url("/installs.do/korva/" + install + "&extra=1");
    // A JSON body is embedded in the record as it came, while other text becomes a JSON string. An
    // empty body leaves the field out and is signed by hashing the key alone. The query "?x=1" of
    // the text case does not appear in its record.
    const std::vector<Case> cases{
        {"SignedTrack", Post(collector->Url("/v1/track/1000"), track, Md5::Hex(track + kKey)),
         "{\"method\":\"POST\",\"path\":\"/v1/track/1000\",\"sign_ok\":true,\"body\":" + track + "}"},
        {"UnsignedTrack", Post(collector->Url("/v1/track/1000"), track, ""),
         "{\"method\":\"POST\",\"path\":\"/v1/track/1000\",\"sign_ok\":false,\"body\":" + track + "}"},
        {"OtherKey", Post(collector->Url("/v1/track/1000"), track, Md5::Hex(track + "fedcba9876543210")),
         "{\"method\":\"POST\",\"path\":\"/v1/track/1000\",\"sign_ok\":false,\"body\":" + track + "}"},
        {"UpperCaseDigest", Post(collector->Url("/v1/track/1000"), track, upper),
         "{\"method\":\"POST\",\"path\":\"/v1/track/1000\",\"sign_ok\":false,\"body\":" + track + "}"},
        {"InstallPing", ping,
         "{\"method\":\"GET\",\"path\":\"/installs.do/korva/1000\",\"sign_ok\":true,\"query\":\"" +
             install.substr(5) + "\"}"},
        {"InstallPingChangedOnTheWay", badPing,
         "{\"method\":\"GET\",\"path\":\"/installs.do/korva/1000\",\"sign_ok\":false,\"query\":\"" +
             install.substr(5) + "&extra=1\"}"},
        {"CrashLogSignedWithTheApplicationId",
         Post(collector->Url("/v2/app_log"), crash, Md5::Hex(crash + kAppId)),
         "{\"method\":\"POST\",\"path\":\"/v2/app_log\",\"sign_ok\":true,\"body\":" + crash + "}"},
        {"TextBody",
         Post(collector->Url("/v1/track/1000?x=1"), "not json", Md5::Hex(std::string("not json") + kKey)),
         "{\"method\":\"POST\",\"path\":\"/v1/track/1000\",\"sign_ok\":true,\"body\":\"not json\"}"},
        {"EmptyBody", Post(collector->Url("/v1/track/1000"), "", Md5::Hex(kKey)),
         "{\"method\":\"POST\",\"path\":\"/v1/track/1000\",\"sign_ok\":true}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each exchange ends before the next begins, which fixes the order of the recorded lines.
        const HttpResponse r = Exchange(c.request);
        // A wrong or missing signature is still answered with 200 and an empty body. It shows only
        // as sign_ok in the record.
        EXPECT_EQ(r.status, 200) << r.error;
        EXPECT_EQ(r.body, "");
    }
    // The collector is still running at this point, so each record must already be in the file
    // once its request has been answered.
    const std::vector<std::string> lines = Lines(ReadText(outFile));
    // Must be fatal, since the loop below indexes lines by the size of cases.
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(lines[i], cases[i].line) << cases[i].name;

    // Stopping first means the error output is complete when it is searched for the signing key,
    // which must not be printed.
    EXPECT_EQ(collector->Stop(), 0);
    EXPECT_EQ(ReadText(errFile).find(kKey), std::string::npos);
}

TEST_F(TrackCollectorTest, AnswersAsToldWithStatusDelayOrSilence) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        double timeoutSeconds;
        long status;
        const char* error;
    };
    for (const Case& c : {Case{"Status", {"--status", "503"}, 15, 503, ""},
                          Case{"Delay", {"--delay", "0.2", "--status", "201"}, 15, 201, ""},
                          Case{"NeverAnswer", {"--never-answer"}, 0.4, 0, "Request timeout"}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"--key", kKey};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Every round uses the same output path yet expects exactly one record, so a newly started
        // collector must not keep the lines of the previous one.
        auto collector = Start(args);
        ASSERT_GT(collector->port(), 0) << ReadText(errFile);
        HttpRequest request =
            Post(collector->Url("/v1/track/1000"), "{}", Md5::Hex(std::string("{}") + kKey));
        // Replaces the 15 seconds from Post. With 0.4 seconds the silent collector leads to status
        // 0 and "Request timeout", while a delay of 0.2 seconds fits easily into 15.
        request.timeoutSeconds = c.timeoutSeconds;
        const HttpResponse r = Exchange(request);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
        // Recorded on arrival, answered or not.
        EXPECT_EQ(ReadText(outFile),
                  "{\"method\":\"POST\",\"path\":\"/v1/track/1000\",\"sign_ok\":true,\"body\":{}}\n");
        // A request left unanswered must not prevent a normal exit.
        EXPECT_EQ(collector->Stop(), 0);
    }
}

TEST_F(TrackCollectorTest, UnreadableDeployFileStopsItWithOneLine) {
    // The temporary directory holds no such file. A failed start is visible as port 0 and exit
    // code 1.
    auto collector = Start({"--deploy", (dir.path() / "missing.json").string()});
    EXPECT_EQ(collector->port(), 0);
    EXPECT_EQ(collector->Stop(), 1);
    const std::string err = ReadText(errFile);
    // Counting newlines checks that the message is a single finished line, and the next check that
    // it names the file.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("missing.json"), std::string::npos) << err;
}

}  // namespace
