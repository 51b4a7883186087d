/*
 * Runs HTTP requests on one libcurl multi handle without blocking the frame. Send stores a
 * transfer under a new id and attaches it; Poll lets curl work, marks ended transfers finished and
 * queues their ids; Deliver then traces each one and calls back. Failures take the same queue, so
 * they reach the caller by the same path as answers. A transfer stays in the map until it is
 * delivered or cancelled, and that map is what counts as in flight.
 */
#include "engine/net/HttpModule.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/net/HttpTransfer.h"
#include "engine/trace/Trace.h"

namespace engine {

namespace {

// The static makes libcurl's global setup run once per process, however many modules are created,
// and keeps its result for later calls.
bool GlobalInit() {
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

struct MultiCleanup {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

}  // namespace

struct HttpModule::State {
    // Declared before the transfers so that it is destroyed after them.
    std::unique_ptr<CURLM, MultiCleanup> multi;
    // Every request in flight by id; finished ones wait here for delivery.
    std::map<HttpRequestId, std::unique_ptr<HttpTransfer>> transfers;
    std::vector<HttpRequestId> ready;  // finished, in the order they finished
    HttpRequestId nextId = 1;

    // Can be called repeatedly: the flag makes a second call do nothing. The easy handle itself
    // still belongs to the transfer.
    void Detach(HttpTransfer& t) {
        if (t.attached && multi) curl_multi_remove_handle(multi.get(), t.handle());
        t.attached = false;
    }
    // Only marks and queues the transfer. It stays in the map, so callers may use this while
    // iterating over the map, and the callback waits for Deliver.
    void Fail(HttpTransfer& t, std::string error) {
        Detach(t);
        t.Fail(std::move(error));
        ready.push_back(t.id());
    }
};

HttpModule::HttpModule(Engine& engine) : engine_(engine), state_(std::make_unique<State>()) {
    if (GlobalInit()) state_->multi.reset(curl_multi_init());
    if (!state_->multi) Logger::Instance().Write(LogType::Error, "http: libcurl could not be started");
}

// Handles leave the multi before the transfers free them. Requests still pending are dropped
// without a callback.
HttpModule::~HttpModule() {
    for (auto& [id, t] : state_->transfers) state_->Detach(*t);
    state_->transfers.clear();
}

HttpModule& HttpModule::Of(Engine& engine) {
    if (auto* m = engine.FindModule<HttpModule>()) return *m;
    auto module = std::make_unique<HttpModule>(engine);
    HttpModule& ref = *module;
    engine.AddModule(std::move(module));
    return ref;
}

HttpModule* HttpModule::Current() {
    Engine* e = Engine::Current();
    return e ? e->FindModule<HttpModule>() : nullptr;
}

void HttpModule::SetCaBundle(std::filesystem::path pemFile) {
    caBundle_ = std::move(pemFile);
}

HttpRequestId HttpModule::Send(HttpRequest request, HttpCallback callback) {
    State& s = *state_;
    const HttpRequestId id = s.nextId++;
    auto owned = std::make_unique<HttpTransfer>(id, std::move(request), std::move(callback));
    HttpTransfer& t = *owned;
    // Stored before anything can fail, because Deliver looks up even a failed request by its id.
    s.transfers.emplace(id, std::move(owned));
    std::string error;
    if (!networkAvailable_) {
        s.Fail(t, kOfflineError);
    } else if (!s.multi) {
        s.Fail(t, "libcurl could not be started");
    } else if (!t.Prepare(caBundle_, error)) {
        s.Fail(t, std::move(error));
    } else if (CURLMcode rc = curl_multi_add_handle(s.multi.get(), t.handle()); rc != CURLM_OK) {
        s.Fail(t, curl_multi_strerror(rc));
    } else {
        // Set only after curl accepted the handle, so Detach never removes one that was not added.
        t.attached = true;
    }
    return id;
}

// An id that is already in the ready queue may stay there; Deliver skips ids it no longer finds in
// the map.
bool HttpModule::Cancel(HttpRequestId id) {
    State& s = *state_;
    auto it = s.transfers.find(id);
    if (it == s.transfers.end()) return false;
    s.Detach(*it->second);
    s.transfers.erase(it);
    return true;
}

std::size_t HttpModule::inFlight() const {
    return state_->transfers.size();
}

void HttpModule::Poll() {
    if (polling_) return;  // a callback that polls again changes nothing
    polling_ = true;
    State& s = *state_;
    if (!networkAvailable_) {
        for (auto& [id, t] : s.transfers) {
            // Finished transfers are already queued and keep their result; failing them again
            // would queue the id twice.
            if (!t->finished()) s.Fail(*t, kOfflineError);
        }
    }
    if (s.multi) {
        int running = 0;
        if (CURLMcode rc = curl_multi_perform(s.multi.get(), &running); rc != CURLM_OK)
            Logger::Instance().Write(LogType::Error, std::string("http: ") + curl_multi_strerror(rc));
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(s.multi.get(), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Prepare stored the transfer's own address as the handle's private pointer, which
            // leads from curl's message back to it.
            void* owner = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
            auto* t = static_cast<HttpTransfer*>(owner);
            const CURLcode result = msg->data.result;  // read before the handle leaves the multi
            if (!t) continue;
            s.Detach(*t);
            t->Complete(result);
            s.ready.push_back(t->id());
        }
    }
    Deliver();
    polling_ = false;
}

void HttpModule::Deliver() {
    State& s = *state_;
    std::vector<HttpRequestId> ids;
    // Taking the batch out first lets callbacks send requests: one that fails at once goes into
    // the fresh queue and waits for the next poll.
    ids.swap(s.ready);
    for (HttpRequestId id : ids) {
        // A callback may have cancelled a later request of this batch.
        auto it = s.transfers.find(id);
        if (it == s.transfers.end() || !it->second->finished()) continue;
        // Ownership moves here before the callback runs, so the request no longer counts as in
        // flight, cancelling its own id returns false, and the response stays valid during the
        // call.
        std::unique_ptr<HttpTransfer> t = std::move(it->second);
        s.transfers.erase(it);
        const HttpRequest& request = t->request();
        const HttpResponse& response = t->response();
        const std::string url = TraceUrl(request.traceUrl.empty() ? request.url : request.traceUrl);
        engine_.trace().Emit("http", {{"method", request.method},
                                      {"url", url},
                                      {"status", static_cast<std::int64_t>(response.status)}});
        if (!response.answered()) {
            Logger::Instance().Write(LogType::Warning,
                                     "http: " + request.method + " " + url + " failed: " + response.error);
        }
        if (HttpCallback callback = t->TakeCallback()) callback(response);
    }
}

// Alternates Poll with waits on curl's sockets. Poll runs before the deadline check, so even a
// limit of 0 drives and delivers once.
std::size_t HttpModule::Drain(double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::max(0.0, maxSeconds)));
    for (;;) {
        Poll();
        // If polling_ is still set, this was called from a callback and Poll returned at once;
        // looping would make no progress.
        if (state_->transfers.empty() || polling_) break;
        const auto now = Clock::now();
        if (now >= deadline) break;
        if (!state_->ready.empty()) continue;  // finished during a callback: deliver without waiting
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        // Waits at most 100 ms at a time and at least 1: with 40 ms left it waits up to 40, with
        // 2500 left up to 100.
        const int waitMs = static_cast<int>(std::clamp<long long>(left, 1, 100));
        if (state_->multi) {
            curl_multi_poll(state_->multi.get(), nullptr, 0, waitMs, nullptr);
        } else {
            break;
        }
    }
    return state_->transfers.size();
}

std::string HttpModule::TraceUrl(std::string_view url) {
    // npos is the largest value, so min picks whichever mark comes first, or the whole text when
    // there is neither.
    const std::size_t end = std::min(url.find('?'), url.find('#'));
    std::string_view kept = url.substr(0, end);
    // User info ("user:password@host") names credentials: drop it.
    const std::size_t scheme = kept.find("://");
    const std::size_t hostStart = scheme == std::string_view::npos ? 0 : scheme + 3;
    const std::size_t hostEnd = std::min(kept.size(), kept.find('/', hostStart));
    // The search stops at the first slash after the host, so an '@' in the path is kept. For
    // example, u:p@h/a?b=1 becomes h/a.
    const std::size_t at = kept.substr(hostStart, hostEnd - hostStart).rfind('@');
    if (at == std::string_view::npos) return std::string(kept);
    return std::string(kept.substr(0, hostStart)) + std::string(kept.substr(hostStart + at + 1));
}

}  // namespace engine
