/*
 * Serves HTTPS on the loopback address for tests, one thread per connection and one request per
 * connection. AcceptLoop hands a new socket to Serve, which does the handshake, reads the request,
 * records it, asks the handler for an answer and sends it. The sockets are non-blocking, and waits
 * go through WaitReady, which also watches stopFd_, so the destructor can wake all threads at
 * once. mutex_ guards the request and worker lists, and changed_ wakes tests waiting for requests
 * or answers.
 */
#include "support/TestHttpsServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>

#include <strings.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace net_testing {

namespace {

constexpr auto kWaitBound = std::chrono::seconds(20);

// Waits until `fd` is ready for `events`, the server stops or `timeoutMs` pass (-1: no limit).
// True when the fd is ready.
bool WaitReady(int fd, short events, int stopFd, int timeoutMs = -1) {
    pollfd fds[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};  // a negative fd is left out by poll
    int n = 0;
    do {
        n = poll(fds, 2, timeoutMs);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return false;
    // Stopping wins even when the fd is ready too, so a busy connection cannot hold up the
    // shutdown.
    if (fds[1].revents & POLLIN) return false;
    if (fd < 0) return false;
    // A hang-up or error counts as ready: the caller's next call on the fd then meets it and
    // reports it.
    return (fds[0].revents & (events | POLLHUP | POLLERR)) != 0;
}

// Runs an OpenSSL call on a non-blocking socket until it gets through; false when it fails or the
// server stops.
template <class F>
int SslCall(SSL* ssl, int fd, int stopFd, F call) {
    // Returns the positive result or -1. The wait follows what TLS asks for, not the kind of call:
    // a write may need to read first.
    for (;;) {
        const int r = call();
        if (r > 0) return r;
        const int e = SSL_get_error(ssl, r);
        if (e == SSL_ERROR_WANT_READ) {
            if (!WaitReady(fd, POLLIN, stopFd)) return -1;
        } else if (e == SSL_ERROR_WANT_WRITE) {
            if (!WaitReady(fd, POLLOUT, stopFd)) return -1;
        } else {
            // The peer closing the connection ends up here as well, so callers see it as -1.
            return -1;
        }
    }
}

// Expects the head with the line break of its last line but without the blank line. For "GET /a
// HTTP/1.1" the spaces are at 3 and 6, so the target is the two characters from 4, "/a".
bool ParseHead(const std::string& head, ReceivedRequest& out, std::size_t& contentLength) {
    std::size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    const std::size_t a = first.find(' ');
    const std::size_t b = first.find(' ', a + 1);
    if (a == std::string::npos || b == std::string::npos) return false;
    out.method = first.substr(0, a);
    out.target = first.substr(a + 1, b - a - 1);
    contentLength = 0;
    std::size_t pos = lineEnd + 2;
    while (pos < head.size()) {
        lineEnd = head.find("\r\n", pos);
        if (lineEnd == std::string::npos) lineEnd = head.size();
        const std::string line = head.substr(pos, lineEnd - pos);
        pos = lineEnd + 2;
        if (line.empty()) break;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) return false;
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(value.begin());
        out.headers.emplace_back(line.substr(0, colon), value);
        // Header names ignore case. With repeated lengths the last one counts, and without one the
        // body is taken as empty.
        if (strcasecmp(out.headers.back().first.c_str(), "Content-Length") == 0)
            contentLength = std::strtoull(value.c_str(), nullptr, 10);
    }
    return true;
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

}  // namespace

std::string ReceivedRequest::Header(std::string_view name) const {
    for (const auto& [n, v] : headers) {
        // The sizes are compared first because a string_view has no terminator, and a bare
        // strncasecmp would accept a mere prefix. The first match wins.
        if (n.size() == name.size() && strncasecmp(n.data(), name.data(), n.size()) == 0) return v;
    }
    return {};
}

bool ReceivedRequest::HasHeader(std::string_view name) const {
    for (const auto& h : headers) {
        if (h.first.size() == name.size() && strncasecmp(h.first.data(), name.data(), name.size()) == 0)
            return true;
    }
    return false;
}

TestHttpsServer::TestHttpsServer(const TestCertificate& certificate, Handler handler)
    : handler_(std::move(handler)) {
    // A client that drops the connection must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    context_.reset(SSL_CTX_new(TLS_server_method()));
    if (!context_ || SSL_CTX_use_certificate(context_.get(), certificate.certificate()) != 1 ||
        SSL_CTX_use_PrivateKey(context_.get(), certificate.key()) != 1)
        throw std::runtime_error("cannot set up the server's TLS");
    // The destructor writes to this counter and no thread reads it, so it stays readable and wakes
    // all the polling threads, not just one.
    stopFd_ = eventfd(0, EFD_CLOEXEC);
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, which getsockname then reports, so parallel tests
    // do not collide.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (stopFd_ < 0 || listenFd_ < 0 ||
        bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd_, 16) != 0 ||
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(addr.sin_port);
    // Started last, since the loop uses the sockets and the TLS context set up above.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

TestHttpsServer::~TestHttpsServer() {
    const std::uint64_t one = 1;
    if (write(stopFd_, &one, sizeof one) < 0) std::abort();
    // Once the acceptor has ended, no more workers can be added, so the list taken below is
    // complete.
    acceptor_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    // Joined without holding the lock, because a worker may still need mutex_ to record its
    // request or answer.
    for (auto& w : workers) w.join();
    // Closed after the joins, as the threads poll both descriptors until they end.
    close(listenFd_);
    close(stopFd_);
}

std::string TestHttpsServer::Url(std::string_view pathAndQuery) const {
    return "https://127.0.0.1:" + std::to_string(port_) + std::string(pathAndQuery);
}

std::vector<ReceivedRequest> TestHttpsServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool TestHttpsServer::WaitForRequests(std::size_t count) const {
    std::unique_lock lock(mutex_);
    // False when the bound passes first.
    return changed_.wait_for(lock, kWaitBound, [&] { return requests_.size() >= count; });
}

bool TestHttpsServer::WaitForAnswers(int count) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kWaitBound, [&] { return answered_.load() >= count; });
}

void TestHttpsServer::AcceptLoop() {
    while (WaitReady(listenFd_, POLLIN, stopFd_)) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        // The client may be gone between poll and accept; the socket does not block, so the loop
        // just waits again.
        if (fd < 0) continue;
        // Counts accepted connections before the handshake, so one that fails TLS is included
        // although it never shows up in the requests.
        ++connections_;
        std::lock_guard lock(mutex_);
        workers_.emplace_back([this, fd] { Serve(fd); });
    }
}

void TestHttpsServer::Serve(int fd) {
    SSL* ssl = SSL_new(context_.get());
    SSL_set_fd(ssl, fd);
    auto finish = [&] {
        SSL_free(ssl);
        close(fd);
        ERR_clear_error();
    };
    if (SslCall(ssl, fd, stopFd_, [&] { return SSL_accept(ssl); }) <= 0) return finish();

    std::string data;
    char buffer[4096];
    ReceivedRequest request;
    std::size_t headEnd = std::string::npos;
    std::size_t contentLength = 0;
    for (;;) {
        if (headEnd == std::string::npos) {
            // Searches all the data so far, so a blank line split across two reads is still found.
            headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                if (!ParseHead(data.substr(0, headEnd + 2), request, contentLength)) return finish();
                // Moves on to the start of the body: for "GET / HTTP/1.1" the blank line is found
                // at 14 and the body starts at 18.
                headEnd += 4;
            }
        }
        // With a body start of 18 and a length of 5, reading goes on until 23 bytes are there.
        if (headEnd != std::string::npos && data.size() >= headEnd + contentLength) break;
        const int n = SslCall(ssl, fd, stopFd_, [&] { return SSL_read(ssl, buffer, sizeof buffer); });
        if (n <= 0) return finish();
        data.append(buffer, static_cast<std::size_t>(n));
    }
    request.body = data.substr(headEnd, contentLength);
    {
        std::lock_guard lock(mutex_);
        // Recorded before the handler runs, so WaitForRequests also sees requests that are
        // answered late or never.
        requests_.push_back(request);
    }
    changed_.notify_all();
    // Called without the lock, so the handler may call requests(). Connections run in parallel, so
    // state it shares needs its own protection.
    const TestAnswer answer = handler_ ? handler_(request) : TestAnswer{};

    if (answer.never) {
        // Until the client gives up or the server stops.
        while (WaitReady(fd, POLLIN, stopFd_)) {
            // Incoming bytes are thrown away; a failed read means that the client has gone.
            if (SslCall(ssl, fd, stopFd_, [&] { return SSL_read(ssl, buffer, sizeof buffer); }) <= 0) break;
        }
        return finish();
    }
    if (answer.delaySeconds > 0) {
        // With no fd this is a sleep that a stop cuts short: 0.25 s waits up to 250 ms. The reply
        // is tried either way.
        WaitReady(-1, 0, stopFd_, static_cast<int>(answer.delaySeconds * 1000));
    }
    const std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) +
                              "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                              "\r\nConnection: close\r\n\r\n" + answer.body;
    std::size_t sent = 0;
    while (sent < reply.size()) {
        const int n = SslCall(ssl, fd, stopFd_, [&] {
            // `sent` changes after a success, so a retry repeats the same buffer and length, as
            // OpenSSL requires.
            return SSL_write(ssl, reply.data() + sent, static_cast<int>(reply.size() - sent));
        });
        if (n <= 0) return finish();
        sent += static_cast<std::size_t>(n);
    }
    {
        std::lock_guard lock(mutex_);
        // Counted once the whole reply is written. Changing it under the lock keeps a waiter from
        // missing the notification between its check and its sleep.
        ++answered_;
    }
    changed_.notify_all();
    SSL_shutdown(ssl);
    finish();
}

}  // namespace net_testing
