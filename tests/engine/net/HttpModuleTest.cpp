// The engine's HTTP module against an in-process HTTPS server with a throwaway certificate.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpModule.h"
#include "engine/net/Md5.h"
#include "support/TestHttpsServer.h"
#include "engine/trace/Trace.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using engine::HttpModule;
using engine::HttpRequest;
using engine::HttpResponse;
using net_testing::ReceivedRequest;
using net_testing::TestAnswer;
using net_testing::TestCertificate;
using net_testing::TestHttpsServer;

constexpr auto kBound = 20s;  // generous: only reached when something is broken

// What one request's callback saw.
struct Outcome {
    int calls = 0;
    HttpResponse response;
    // Both flags start true and are and-ed at each callback, so a single wrong call clears them
    // for good. They also stay true when no callback came, so `calls` has to be checked with them.
    bool onMainThread = true;
    bool insideStep = true;
};

// Holds server answers back until the test opens it (bounded, so a failing test still ends).
class Gate {
public:
    void Wait() {
        std::unique_lock lock(mutex_);
        // The predicate is tested before sleeping, so an Open that came first is not missed, and a
        // spurious wakeup does not let an answer through.
        cv_.wait_for(lock, kBound, [&] { return open_; });
    }
    void Open() {
        {
            // The lock ends before the notify, so that woken threads do not run straight into a
            // held mutex.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        // Several server answers may wait here at once, so all of them are woken.
        cv_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

HttpRequest Get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    // Shorter than kBound: a request that gets stuck comes back as a timeout with its own error
    // before StepUntil gives up.
    r.timeoutSeconds = 15;
    return r;
}

// Starts from Get and so shares its timeout. The headers are a list of pairs, which keeps their
// order and allows an empty value.
HttpRequest Post(std::string url, std::string body,
                 std::vector<std::pair<std::string, std::string>> headers = {}) {
    HttpRequest r = Get(std::move(url));
    r.method = "POST";
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
}

// A port with nothing listening on it.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port in the zeroed address is 0, which asks the system to pick a free one. getsockname
    // then reads the number, and closing the socket leaves the port without a listener.
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// Server answer for tests that need a request to arrive and then stay open.
TestAnswer NeverAnswer(const ReceivedRequest&) {
    TestAnswer a;
    a.never = true;
    return a;
}

// Runs the module inside a real engine: Send starts a request, and its callback arrives while the
// harness steps frames. The client trusts only the authority of the test certificate unless a test
// sets another bundle.
class HttpModuleTest : public ::testing::Test {
protected:
    // Runs after all members below are built, so the authority file is written and `http` is bound
    // by now.
    HttpModuleTest() { http.SetCaBundle(authorityFile); }

    // The callback keeps a reference to `out`, so the Outcome must outlive the request and must
    // not move. A vector of outcomes needs its full size before the first Send.
    engine::HttpRequestId Send(HttpRequest request, Outcome& out) {
        return http.Send(std::move(request), [this, &out](const HttpResponse& r) {
            ++out.calls;
            out.response = r;
            // And-ing with the old value keeps an earlier failure from being hidden by a later
            // good call.
            out.onMainThread = out.onMainThread && std::this_thread::get_id() == mainThread;
            out.insideStep = out.insideStep && stepping;
        });
    }
    // The flag is set only while the harness steps, which is how a callback knows whether it runs
    // inside a frame.
    void Step() {
        stepping = true;
        harness.Step();
        stepping = false;
    }
    // Steps frames until `done` holds; false when the bound passes first.
    bool StepUntil(const std::function<bool()>& done) {
        const auto until = Clock::now() + kBound;
        // The condition is tested before the clock, so one that already holds returns true without
        // stepping a frame.
        while (!done()) {
            if (Clock::now() > until) return false;
            Step();
            // Leaves the network and the server threads time to get on instead of spinning through
            // frames.
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    bool Await(const Outcome& out) {
        return StepUntil([&] { return out.calls > 0; });
    }

    testing_support::LogCapture log;
    testing_support::TempDir dir;
    TestCertificate certificate;
    // Members are built in the order written: this one needs `certificate` and `dir`, and `http`
    // needs `harness`. Moving them would use objects that do not exist yet.
    std::filesystem::path authorityFile = certificate.WriteAuthority(dir.path() / "ca.pem");
    testing_support::EngineHarness harness;
    HttpModule& http = HttpModule::Of(harness.engine());
    // The fixture is built on the thread that runs the test body, which is the one that steps the
    // frames.
    std::thread::id mainThread = std::this_thread::get_id();
    bool stepping = false;
};

TEST_F(HttpModuleTest, PostArrivesWithItsHeadersInOrderAndItsBodyIntact) {
    TestHttpsServer server(certificate);
    std::string body = "{\"$events\":[{\"v1\":\"你好\"}]}" + std::string(3000, 'x');
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end. The seven bytes are three escapes, a space and "end"; the space also stops the \xff
    // escape from taking in the "e".
    body += std::string("\0\x01\xff end", 7);
    Outcome out;
    Send(Post(server.Url("/v1/track/1000"), body,
              {{"Content-Type", "application/json"},
               {"sign", "0cc175b9c0f1b6a831c399e269772661"},
               {"X-Empty", ""}}),
         out);
    ASSERT_TRUE(Await(out));
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.response.status, 200);
    EXPECT_EQ(out.response.error, "");

    const auto got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].target, "/v1/track/1000");
    EXPECT_EQ(got[0].body, body);
    EXPECT_EQ(got[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(got[0].Header("sign"), "0cc175b9c0f1b6a831c399e269772661");
    // An empty value says little on its own, so the header's presence is checked separately.
    EXPECT_TRUE(got[0].HasHeader("X-Empty"));
    EXPECT_EQ(got[0].Header("X-Empty"), "");
    // HTTP clients may announce a larger body with "Expect: 100-continue" and wait for the
    // server's word; requests here go out without it.
    EXPECT_FALSE(got[0].HasHeader("Expect"));
    std::vector<std::string> order;
    for (const auto& [name, value] : got[0].headers) {
        // Headers that the client adds by itself are skipped, so only the order of the three given
        // ones counts.
        if (name == "Content-Type" || name == "sign" || name == "X-Empty") order.push_back(name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Content-Type", "sign", "X-Empty"}));
}

TEST_F(HttpModuleTest, GetSendsItsTargetAsGivenAndReturnsTheAnswer) {
    TestHttpsServer server(certificate, [](const ReceivedRequest&) { return TestAnswer{200, "pong"}; });
    Outcome out;
    // The %2F has to arrive as written, neither decoded to a slash nor encoded again to %252F.
    Send(Get(server.Url("/installs.do/korva/1000?id=ab%2Fc&network=DESKTOP")), out);
    ASSERT_TRUE(Await(out));
    EXPECT_EQ(out.response.status, 200);
    EXPECT_EQ(out.response.body, "pong");
    const auto got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "GET");
    EXPECT_EQ(got[0].target, "/installs.do/korva/1000?id=ab%2Fc&network=DESKTOP");
    EXPECT_EQ(got[0].body, "");
}

TEST_F(HttpModuleTest, StatusCodesAndBodiesPassThroughUnchanged) {
    struct Case {
        int status;
        std::string body;
    };
    const std::vector<Case> cases{{200, "ok"}, {204, ""}, {404, "missing"}, {500, "boom"}, {503, ""}};
    TestHttpsServer server(certificate, [&](const ReceivedRequest& r) {
        for (const Case& c : cases) {
            if (r.target == "/status/" + std::to_string(c.status)) return TestAnswer{c.status, c.body};
        }
        // A target outside the list gets 400, a status no case expects, so a wrong path shows up
        // as a failed comparison.
        return TestAnswer{400, "unexpected"};
    });
    // Sized before sending, because each callback holds a reference to its element.
    std::vector<Outcome> outs(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Send(Get(server.Url("/status/" + std::to_string(cases[i].status))), outs[i]);
    }
    // No frame has been stepped yet, so all five still count as in flight, whatever the server has
    // already answered.
    EXPECT_EQ(http.inFlight(), cases.size());
    ASSERT_TRUE(StepUntil([&] { return http.inFlight() == 0; }));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].status);
        EXPECT_EQ(outs[i].calls, 1);
        EXPECT_EQ(outs[i].response.status, cases[i].status);
        EXPECT_EQ(outs[i].response.body, cases[i].body);
        EXPECT_EQ(outs[i].response.error, "");
    }
}

TEST_F(HttpModuleTest, TransportErrorsHaveStatusZeroAndTheirOwnText) {
    TestHttpsServer silent(certificate, NeverAnswer);
    HttpRequest slow = Get(silent.Url("/v1/track/1000"));
    // Far below the usual 15 seconds, so the server's silence ends in a timeout quickly.
    slow.timeoutSeconds = 0.3;
    Outcome timedOut;
    Send(slow, timedOut);
    Outcome refused;
    Send(Get("https://127.0.0.1:" + std::to_string(ClosedPort()) + "/"), refused);
    ASSERT_TRUE(Await(timedOut));
    // The refused request may well have finished during the first wait; Await then returns at
    // once.
    ASSERT_TRUE(Await(refused));

    EXPECT_EQ(timedOut.response.status, 0);
    EXPECT_EQ(timedOut.response.error, "Request timeout");
    EXPECT_TRUE(timedOut.response.timedOut());
    EXPECT_EQ(timedOut.response.body, "");

    // Status 0 means that no HTTP answer came, and only the error text tells a refused connection
    // from a timeout.
    EXPECT_EQ(refused.response.status, 0);
    EXPECT_NE(refused.response.error, "");
    EXPECT_NE(refused.response.error, "Request timeout");
    // Leaving out the first letter matches both "Connect" and "connect".
    EXPECT_NE(refused.response.error.find("onnect"), std::string::npos) << refused.response.error;
}

TEST_F(HttpModuleTest, NetworkOffFailsEveryRequestAtTheNextPollWithoutConnecting) {
    TestHttpsServer server(certificate);
    http.SetNetworkAvailable(false);
    Outcome offline;
    Send(Get(server.Url("/")), offline);
    EXPECT_EQ(offline.calls, 0);  // never from inside Send
    Step();
    EXPECT_EQ(offline.calls, 1);
    EXPECT_EQ(offline.response.status, 0);
    EXPECT_EQ(offline.response.error, HttpModule::kOfflineError);

    // A request in flight when the network goes fails at the next poll too.
    http.SetNetworkAvailable(true);
    TestHttpsServer holding(certificate, NeverAnswer);
    Outcome held;
    Send(Get(holding.Url("/")), held);
    // Waits until the server has the request, so that the network goes away under one that is
    // truly on its way.
    ASSERT_TRUE(StepUntil([&] { return holding.requests().size() == 1; }));
    EXPECT_EQ(held.calls, 0);
    http.SetNetworkAvailable(false);
    Step();
    EXPECT_EQ(held.calls, 1);
    EXPECT_EQ(held.response.error, HttpModule::kOfflineError);

    // Back on, requests go out again; the offline one never reached the server.
    http.SetNetworkAvailable(true);
    Outcome online;
    Send(Get(server.Url("/")), online);
    ASSERT_TRUE(Await(online));
    EXPECT_EQ(online.response.status, 200);
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(server.requests().size(), 1u);
}

// One way in which checking the server's certificate must fail: the names it carries, and the
// authority the client is told to trust.
struct TlsCase {
    const char* name;
    std::vector<std::string> serverNames;  // the server certificate's subject alternative names
    enum Trust { OtherAuthority, ServerAuthority, SystemStore } trust;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const TlsCase& c, std::ostream* os) {
    *os << c.name;
}

class HttpTlsTest : public HttpModuleTest, public ::testing::WithParamInterface<TlsCase> {};

TEST_P(HttpTlsTest, PeerThatCannotBeVerifiedGetsNoRequest) {
    const TlsCase& c = GetParam();
    // The server gets a certificate of its own, not the fixture's, so `authorityFile` belongs to a
    // different authority.
    TestCertificate serverCertificate(c.serverNames);
    TestHttpsServer server(serverCertificate);
    switch (c.trust) {
        case TlsCase::OtherAuthority:
            http.SetCaBundle(authorityFile);
            break;
        case TlsCase::ServerAuthority:
            // The right authority is trusted in this case, so only the host name is left to fail.
            http.SetCaBundle(serverCertificate.WriteAuthority(dir.path() / "server-ca.pem"));
            break;
        case TlsCase::SystemStore:
            http.SetCaBundle("");
            break;
    }
    Outcome out;
    Send(Post(server.Url("/v1/track/1000"), "{}"), out);
    ASSERT_TRUE(Await(out));
    EXPECT_EQ(out.response.status, 0);
    EXPECT_NE(out.response.error.find("certificate"), std::string::npos) << out.response.error;
    // The TLS handshake comes before any HTTP, so a peer that fails the check sees neither headers
    // nor body.
    EXPECT_TRUE(server.requests().empty());
}

// Each case breaks one thing. The first and third carry names that fit the local server but an
// authority the client does not know; the second has a known authority and a name that does not
// fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpTlsTest,
    ::testing::Values(
        TlsCase{"NotSignedByTheTrustedAuthority", {"DNS:localhost", "IP:127.0.0.1"}, TlsCase::OtherAuthority},
        TlsCase{"HostNameMismatch", {"DNS:elsewhere.test"}, TlsCase::ServerAuthority},
        TlsCase{
            "SystemStoreDoesNotKnowTheAuthority", {"DNS:localhost", "IP:127.0.0.1"}, TlsCase::SystemStore}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(HttpModuleTest, DrainWaitsForTheRequestInFlightAndDeliversIt) {
    // The answer is held back, so the request is still open when Drain is called.
    TestHttpsServer server(certificate, [](const ReceivedRequest&) { return TestAnswer{200, "late", 0.3}; });
    Outcome out;
    Send(Get(server.Url("/")), out);
    // Drain returns the number of requests still open. No frame is stepped in this test, so the
    // callback runs from within Drain, on the calling thread; that is why insideStep is not
    // checked.
    EXPECT_EQ(http.Drain(kBound.count()), 0u);
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.response.body, "late");
    EXPECT_TRUE(out.onMainThread);
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST_F(HttpModuleTest, DrainReturnsByItsBoundWhenTheServerNeverAnswers) {
    TestHttpsServer server(certificate, NeverAnswer);
    Outcome out;
    const auto id = Send(Get(server.Url("/")), out);
    auto start = Clock::now();
    // One request is left when the half second is over. Drain neither delivers nor drops it, and
    // the Cancel below still finds it.
    EXPECT_EQ(http.Drain(0.5), 1u);
    auto waited = Clock::now() - start;
    EXPECT_GE(waited, 500ms);
    EXPECT_LT(waited, kBound);
    EXPECT_EQ(out.calls, 0);
    EXPECT_EQ(server.requests().size(), 1u);

    // Nothing in flight: no wait at all.
    EXPECT_TRUE(http.Cancel(id));
    start = Clock::now();
    // The bound given is 40 seconds while the check allows less than 20, so a Drain that waited
    // out its bound could not pass.
    EXPECT_EQ(http.Drain(kBound.count() * 2.0), 0u);
    EXPECT_LT(Clock::now() - start, kBound);
    EXPECT_EQ(out.calls, 0);
}

TEST_F(HttpModuleTest, CallbacksRunOnceOnTheMainThreadInsideFrames) {
    Gate gate;
    // The gate holds every answer, so all three requests reach the server before the first one can
    // finish.
    TestHttpsServer server(certificate, [&](const ReceivedRequest&) {
        gate.Wait();
        return TestAnswer{200, "done"};
    });
    std::vector<Outcome> outs(3);
    for (Outcome& o : outs) Send(Post(server.Url("/v1/track/1000"), "{}"), o);
    ASSERT_TRUE(StepUntil([&] { return server.requests().size() == outs.size(); }));
    gate.Open();
    ASSERT_TRUE(server.WaitForAnswers(static_cast<int>(outs.size())));
    // The answers have been sent; the pause lets them reach the client while no frame is stepped,
    // so a callback made outside a frame would show in the check below.
    std::this_thread::sleep_for(50ms);
    for (const Outcome& o : outs) EXPECT_EQ(o.calls, 0);  // nothing happens between frames

    ASSERT_TRUE(StepUntil([&] { return http.inFlight() == 0; }));
    // Five more frames would bring to light a callback that is made twice.
    harness.Step(5);
    for (const Outcome& o : outs) {
        EXPECT_EQ(o.calls, 1);
        EXPECT_EQ(o.response.body, "done");
        EXPECT_TRUE(o.onMainThread);
        EXPECT_TRUE(o.insideStep);
    }
}

TEST_F(HttpModuleTest, CancelledRequestsNeverCallBack) {
    TestHttpsServer server(certificate);
    Outcome kept, dropped;
    const auto keptId = Send(Get(server.Url("/kept")), kept);
    const auto droppedId = Send(Get(server.Url("/dropped")), dropped);
    EXPECT_NE(keptId, droppedId);
    EXPECT_EQ(http.inFlight(), 2u);
    // A cancelled request stops counting as in flight at once, without a frame, and a second
    // Cancel finds nothing.
    EXPECT_TRUE(http.Cancel(droppedId));
    EXPECT_FALSE(http.Cancel(droppedId));
    EXPECT_EQ(http.inFlight(), 1u);
    ASSERT_TRUE(Await(kept));
    // Further frames give an answer to the dropped request the chance to arrive and be wrongly
    // delivered.
    harness.Step(10);
    EXPECT_EQ(kept.calls, 1);
    EXPECT_EQ(dropped.calls, 0);
    EXPECT_FALSE(http.Cancel(keptId));  // already delivered
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST_F(HttpModuleTest, CallbackMayCancelAnotherFinishedRequestAndSendANewOne) {
    // Offline, both requests finish in the same poll; the first one's callback cancels the second
    // and sends a third, which is delivered at the following poll, not within this one.
    http.SetNetworkAvailable(false);
    Outcome second, third;
    // Declared before the first Send because that callback captures it by reference, and filled in
    // afterwards. This works because callbacks run at a poll and not from inside Send.
    engine::HttpRequestId secondId = 0;
    int firstCalls = 0;
    // Goes to the module directly, as this request needs a callback of its own instead of one that
    // fills an Outcome.
    http.Send(Get("https://127.0.0.1:1/first"), [&](const HttpResponse&) {
        ++firstCalls;
        EXPECT_TRUE(http.Cancel(secondId));
        Send(Get("https://127.0.0.1:1/third"), third);
    });
    secondId = Send(Get("https://127.0.0.1:1/second"), second);
    Step();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(third.calls, 0);
    Step();
    EXPECT_EQ(third.calls, 1);
    // More polls show that nothing is delivered a second time and that the cancelled request stays
    // silent.
    harness.Step(3);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(third.calls, 1);
}

TEST_F(HttpModuleTest, RequestsThatCannotStartFailThroughTheirCallback) {
    TestHttpsServer server(certificate);
    struct Case {
        const char* name;
        HttpRequest request;
    };
    HttpRequest put = Get(server.Url("/"));
    put.method = "PUT";
    // Put on the wire as it is, the line break would end the "sign" header and turn the rest of
    // the value into a header of its own, so the request has to be refused.
    HttpRequest injected = Post(server.Url("/"), "{}", {{"sign", "abc\r\nX-Injected: 1"}});
    HttpRequest badName = Post(server.Url("/"), "{}", {{"X-A\nB", "1"}});
    std::vector<Case> cases{{"UnsupportedMethod", put},
                            {"LineBreakInHeaderValue", injected},
                            {"LineBreakInHeaderName", badName},
                            {"NoUrl", Get("")},
                            {"SchemeOtherThanHttp", Get("file:///etc/hostname")}};
    std::vector<Outcome> outs(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) Send(cases[i].request, outs[i]);
    // Even a request that can be refused at once reports so at a later poll, which lets callers
    // treat all failures alike.
    for (const Outcome& o : outs) EXPECT_EQ(o.calls, 0);
    ASSERT_TRUE(StepUntil([&] { return http.inFlight() == 0; }));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(outs[i].calls, 1);
        EXPECT_EQ(outs[i].response.status, 0);
        EXPECT_NE(outs[i].response.error, "");
    }
    // The three requests that name this server were turned down before a connection was opened.
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(HttpModuleTest, TraceNamesMethodUrlWithoutQueryAndStatusOnly) {
    TestHttpsServer server(certificate);
    // Drops what was traced up to here, so that the two requests below give exactly two events.
    harness.ClearTrace();
    Outcome ok;
    Send(Get(server.Url("/installs.do/korva/1000?id=device-7&network=DESKTOP")), ok);
    ASSERT_TRUE(Await(ok));
    http.SetNetworkAvailable(false);
    Outcome failed;
    // The word "hidden" is planted in the query, the body and a header value, so one search at the
    // end covers all three.
    Send(
        Post(server.Url("/v1/track/1000?k=hidden-query"), "{\"hidden\":\"body\"}", {{"sign", "hidden-sign"}}),
        failed);
    // Offline, the request fails at this one poll; its event follows that of the finished GET.
    Step();
    ASSERT_EQ(failed.calls, 1);

    const auto events = harness.TraceEvents("http");
    ASSERT_EQ(events.size(), 2u);
    const std::string base = server.Url("");
    EXPECT_EQ(events[0]["method"], "GET");
    EXPECT_EQ(events[0]["url"], base + "/installs.do/korva/1000");
    EXPECT_EQ(events[0]["status"], 200);
    EXPECT_EQ(events[1]["method"], "POST");
    EXPECT_EQ(events[1]["url"], base + "/v1/track/1000");
    EXPECT_EQ(events[1]["status"], 0);
    for (const auto& e : events) {
        std::vector<std::string> keys;
        for (auto it = e.begin(); it != e.end(); ++it) keys.push_back(it.key());
        // The exact list, order included: a field added to the event fails here, which keeps
        // headers, bodies and error texts from slipping into the trace.
        EXPECT_EQ(keys, (std::vector<std::string>{"t", "frame", "ev", "method", "url", "status"}));
    }
    // Searches the raw lines of all events, not just those of the http kind.
    for (const std::string& line : harness.engine().trace().lines()) {
        for (const char* hidden : {"device-7", "hidden"})
            EXPECT_EQ(line.find(hidden), std::string::npos) << line;
    }
    // A failed request logs one warning, with the address cut in the same way as in the trace.
    EXPECT_EQ(log.Count(engine::LogType::Warning,
                        "http: POST " + base + "/v1/track/1000 failed: " + HttpModule::kOfflineError),
              1);
    for (const auto& entry : log.entries()) EXPECT_EQ(entry.message.find("hidden"), std::string::npos);
}

TEST_F(HttpModuleTest, ATraceUrlStandsInForTheAddressInTheTraceAndTheLog) {
    TestHttpsServer server(certificate);
    harness.ClearTrace();
    http.SetNetworkAvailable(false);
    HttpRequest request = Post(server.Url("/v1/track/secret-id"), "{}", {});
    // The replacement is cut like a real address: its "?q=1" is missing from the traced URL.
    request.traceUrl = server.Url("/v1/track/{id}?q=1");
    Outcome failed;
    Send(request, failed);
    Step();
    ASSERT_EQ(failed.calls, 1);
    const auto events = harness.TraceEvents("http");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["url"], server.Url("/v1/track/{id}"));
    for (const std::string& line : harness.engine().trace().lines())
        EXPECT_EQ(line.find("secret-id"), std::string::npos) << line;
    for (const auto& entry : log.entries()) EXPECT_EQ(entry.message.find("secret-id"), std::string::npos);
}

TEST(HttpTraceUrl, DropsQueryFragmentAndUserInfo) {
    struct Case {
        const char* url;
        const char* traced;
    };
    // User info is looked for only between the scheme and the first slash: "user:pw@" goes and the
    // port stays, while the "@" in the path "/a@b" is kept. A query is cut even when it follows
    // the host directly.
    for (const Case& c :
         {Case{"https://h:1/p?q=1&r=2", "https://h:1/p"}, Case{"https://h/p#part", "https://h/p"},
          Case{"https://user:pw@h:8443/v1/track/7?x", "https://h:8443/v1/track/7"},
          Case{"https://h", "https://h"}, Case{"https://h?x=1", "https://h"},
          Case{"https://h/a@b?c", "https://h/a@b"}, Case{"", ""}}) {
        EXPECT_EQ(HttpModule::TraceUrl(c.url), c.traced) << c.url;
    }
}

TEST(Md5, HexDigestsOfKnownTexts) {
    struct Case {
        // A std::string, not a C string, so that the text with a zero byte in the middle keeps its
        // length of 3.
        std::string text;
        const char* hex;
    };
    for (const Case& c :
         {Case{"", "d41d8cd98f00b204e9800998ecf8427e"}, Case{"a", "0cc175b9c0f1b6a831c399e269772661"},
          Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
          Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
          Case{"你好", "7eca689f0d3389d9dea66ae112e5cfd7"},
          Case{std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"}}) {
        EXPECT_EQ(engine::Md5::Hex(c.text), c.hex) << c.text;
    }
}

}  // namespace
