#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/TestCertificate.h"

namespace net_testing {

// One request as the server read it.
struct ReceivedRequest {
    std::string method;
    std::string target;  // path and query as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The first header of that name (any case), or "" when there is none.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
};

// What the server does with a request.
struct TestAnswer {
    int status = 200;
    std::string body;
    double delaySeconds = 0;  // before answering
    bool never = false;       // hold the connection open without answering
};

// A small HTTPS server on 127.0.0.1 (any free port) in its own threads, one a connection, for tests
// of the HTTP client. It reads one request a connection, answers it and closes the connection.
class TestHttpsServer {
public:
    using Handler = std::function<TestAnswer(const ReceivedRequest&)>;

    explicit TestHttpsServer(const TestCertificate& certificate, Handler handler = {});
    ~TestHttpsServer();
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    int port() const { return port_; }
    // "https://127.0.0.1:PORT" + pathAndQuery
    std::string Url(std::string_view pathAndQuery) const;

    std::vector<ReceivedRequest> requests() const;
    int connections() const { return connections_.load(); }
    int answered() const { return answered_.load(); }
    // Waits (up to a generous bound) until `count` requests arrived / were answered.
    bool WaitForRequests(std::size_t count) const;
    bool WaitForAnswers(int count) const;

private:
    void AcceptLoop();
    void Serve(int fd);

    struct ContextFree {
        void operator()(SSL_CTX* c) const { SSL_CTX_free(c); }
    };
    std::unique_ptr<SSL_CTX, ContextFree> context_;
    Handler handler_;
    int listenFd_ = -1;
    int stopFd_ = -1;  // an eventfd; readable once the server stops
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<int> answered_{0};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<ReceivedRequest> requests_;
    std::vector<std::thread> workers_;  // guarded by mutex_
    std::thread acceptor_;
};

}  // namespace net_testing
