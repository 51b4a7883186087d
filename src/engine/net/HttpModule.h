#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/EngineModule.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class Engine;

using HttpRequestId = std::uint64_t;
using HttpCallback = std::function<void(const HttpResponse&)>;

// Asynchronous HTTP(S) for the engine: requests run on a libcurl multi handle that is driven without
// waiting at the start of every frame (OnBeginFrame, after input), so a finished request's callback
// runs on the main thread before that frame's Update. Every request calls back exactly once, failures
// included; a cancelled one never does. Nothing calls back from inside Send: a request that cannot
// start fails at the next poll. TLS peers and host names are always verified, against the CA bundle
// when one is set, else the system store. Each delivered request is traced as "http" {"method",
// "url" (no query, no user info), "status"}; bodies and headers never reach the trace or the log.
class HttpModule final : public EngineModule {
public:
    explicit HttpModule(Engine& engine);
    ~HttpModule() override;
    HttpModule(const HttpModule&) = delete;
    HttpModule& operator=(const HttpModule&) = delete;

    // The engine's HTTP module, added on first use.
    static HttpModule& Of(Engine& engine);
    // The current engine's HTTP module; null when it has none yet.
    static HttpModule* Current();

    // Starts a request; the callback runs on the main thread when it ends. Ids start at 1.
    HttpRequestId Send(HttpRequest request, HttpCallback callback);
    // Forgets a request without calling back; false when it is not in flight (unknown, or delivered).
    bool Cancel(HttpRequestId id);
    // Requests sent and not yet delivered or cancelled.
    std::size_t inFlight() const;

    // Drives transfers without waiting and delivers the finished ones (the frame does this).
    void Poll();
    // At quit: drives and delivers until nothing is in flight or `maxSeconds` have passed, waiting on
    // the sockets in between. Returns how many requests are still in flight (they stay so).
    std::size_t Drain(double maxSeconds);

    // A PEM file of trusted roots for requests sent from now on; empty: the system store.
    void SetCaBundle(std::filesystem::path pemFile);
    const std::filesystem::path& caBundle() const { return caBundle_; }
    // Off: every request in flight and every new one fails at the next poll, before any connection,
    // with the transport error kOfflineError.
    void SetNetworkAvailable(bool available) { networkAvailable_ = available; }
    bool networkAvailable() const { return networkAvailable_; }

    static constexpr const char* kOfflineError = "Network is not reachable";

    // A URL as the trace shows it: without query, fragment and user info.
    static std::string TraceUrl(std::string_view url);

    void OnBeginFrame() override { Poll(); }

private:
    struct State;
    void Deliver();

    Engine& engine_;
    std::unique_ptr<State> state_;
    std::filesystem::path caBundle_;
    bool networkAvailable_ = true;
    bool polling_ = false;
};

}  // namespace engine
