// A local HTTPS collector for the tracking and crash-log clients, for tests and development. At start it
// makes a throwaway certificate authority and a server certificate for 127.0.0.1 and localhost, listens
// on 127.0.0.1, and for every request checks its "sign" header and writes one JSON line:
//   {"method", "path" (no query), "sign_ok", "body" (parsed JSON, else the text; left out when empty),
//    "query" (GETs: the text after "?", as sent)}
// POSTs are signed over body + key; crash logs (path "/v2/app_log") over body + application id when one
// is given; GETs over the request target after the install prefix "/installs.do/korva/" + key.
// It runs until SIGINT or SIGTERM.
//
//   TrackCollector [--port N] [--cert-out FILE] [--key K | --deploy FILE] [--app-id ID] [--status S]
//                  [--delay SECONDS] [--never-answer] [--out FILE]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/DeploySettings.h"
#include "engine/net/Md5.h"
#include "engine/util/JsonUtil.h"

namespace {

constexpr const char* kTool = "TrackCollector";
constexpr std::string_view kInstallPrefix = "/installs.do/korva/";
constexpr std::string_view kCrashLogPath = "/v2/app_log";
// Limits what is buffered while the blank line ending the head has not arrived. The check comes
// before each read, so the buffer can pass the limit by at most one read of 16 KB.
constexpr std::size_t kMaxHead = 64 * 1024;

// The waiting threads poll it but never read it, so a single write keeps it readable and wakes
// them all.
int gStopFd = -1;  // an eventfd, readable once a stop signal came

// Does nothing but write(), which is allowed in a signal handler; an eventfd takes exactly eight
// bytes, hence the 64-bit value.
void OnStopSignal(int) {
    const std::uint64_t one = 1;
    const ssize_t written = write(gStopFd, &one, sizeof one);
    (void)written;
}

struct Settings {
    // With 0 the system picks a port, and main prints the one it got.
    int port = 0;
    std::string certOut;
    std::string key;
    std::string appId;
    int status = 200;
    double delaySeconds = 0;
    // Takes precedence over delaySeconds and status, as ServeOn returns before it uses either.
    bool neverAnswer = false;
    std::string out;
};

// ---- certificates ----

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* x) const { X509_free(x); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

// Adds one extension written in OpenSSL's configuration syntax; false when the text is not
// accepted or the extension cannot be added. For a self-signed certificate, cert and issuer are
// the same.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context lets values such as "hash" and "keyid" be worked out from the subject's key and
    // the issuer's certificate.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    // X509_add_ext stores a copy, so ext is freed here whether or not it succeeded.
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// Builds a certificate that is not signed yet. The caller adds the extensions and signs last,
// because the signature covers them. A null issuer makes the certificate its own issuer.
CertPtr NewCertificate(EVP_PKEY* key, const char* commonName, X509* issuer) {
    CertPtr cert(X509_new());
    X509* x = cert.get();
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the serial below 2^63, so its signed DER form fits in eight
    // bytes.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(x));
    BN_free(bn);
    // Versions count from zero: 2 means X.509 v3, the version that has extensions.
    X509_set_version(x, 2);
    // Starting an hour in the past tolerates a client whose clock is a little behind.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 30L * 24 * 3600);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name);
    return cert;
}

// The throwaway authority (what clients trust) and the server's certificate and key.
struct Credentials {
    KeyPtr authorityKey;
    CertPtr authority;
    KeyPtr key;
    CertPtr cert;

    // The authority has to be finished first: the server certificate takes its issuer name and its
    // "keyid" value from it, the latter out of the subject key identifier added here. Returns
    // false at the first step that fails.
    bool Make() {
        authorityKey.reset(EVP_EC_gen("P-256"));
        key.reset(EVP_EC_gen("P-256"));
        if (!authorityKey || !key) return false;
        authority = NewCertificate(authorityKey.get(), "Track Collector Authority", nullptr);
        X509* ca = authority.get();
        if (!AddExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE") ||
            !AddExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign") ||
            !AddExtension(ca, ca, NID_subject_key_identifier, "hash") ||
            !X509_sign(ca, authorityKey.get(), EVP_sha256()))
            return false;
        cert = NewCertificate(key.get(), "Track Collector", ca);
        X509* leaf = cert.get();
        // The chain stops at the first failure, and signing comes last so that it covers every
        // extension. Clients compare the host they connected to with the subject alternative
        // names, so both the address and localhost are listed.
        return AddExtension(leaf, ca, NID_basic_constraints, "critical,CA:FALSE") &&
               AddExtension(leaf, ca, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
               AddExtension(leaf, ca, NID_ext_key_usage, "serverAuth") &&
               AddExtension(leaf, ca, NID_authority_key_identifier, "keyid") &&
               AddExtension(leaf, ca, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
               X509_sign(leaf, authorityKey.get(), EVP_sha256());
    }

    bool WriteAuthority(const std::string& file) const {
        std::FILE* f = std::fopen(file.c_str(), "w");
        if (!f) return false;
        const bool ok = PEM_write_X509(f, authority.get()) == 1;
        // fclose stands first so that the file is closed even after a failed write; an error while
        // flushing also counts as failure.
        return std::fclose(f) == 0 && ok;
    }
};

// ---- one connection ----

// Waits until `fd` is ready for `events`, a stop signal or `timeoutMs` (-1: no limit); true when ready.
bool WaitReady(int fd, short events, int timeoutMs = -1) {
    pollfd fds[2] = {{fd, events, 0}, {gStopFd, POLLIN, 0}};  // a negative fd is left out by poll
    int n = 0;
    // A signal may interrupt poll before its handler's write is seen, so the wait is repeated,
    // with the full timeout again.
    do {
        n = poll(fds, 2, timeoutMs);
    } while (n < 0 && errno == EINTR);
    // A stop signal wins even when `fd` is ready too. With a negative `fd` the result is always
    // false, which makes the function a sleep that a stop signal cuts short.
    if (n < 0 || (fds[1].revents & POLLIN) || fd < 0) return false;
    // Hang-ups and errors count as ready, so that the caller's next socket call meets them instead
    // of waiting on.
    return (fds[0].revents & (events | POLLHUP | POLLERR)) != 0;
}

// Repeats a TLS call on a non-blocking socket until it succeeds, and returns its positive result;
// a closed connection, an error or a stop signal gives -1. A read may need to write and a write
// may need to read, so both directions are handled for every call.
template <class F>
int SslCall(SSL* ssl, int fd, F call) {
    for (;;) {
        // Tried before any wait: data that OpenSSL has already taken in no longer makes the socket
        // readable, so polling first could hang.
        const int r = call();
        if (r > 0) return r;
        // Has to follow the call directly on the same thread, since it also looks at that thread's
        // error queue.
        const int e = SSL_get_error(ssl, r);
        if (e == SSL_ERROR_WANT_READ) {
            if (!WaitReady(fd, POLLIN)) return -1;
        } else if (e == SSL_ERROR_WANT_WRITE) {
            if (!WaitReady(fd, POLLOUT)) return -1;
        } else {
            return -1;
        }
    }
}

// ParseHead fills everything but the body, which ServeOn cuts out once contentLength bytes have
// arrived.
struct Request {
    std::string method;
    std::string target;
    std::string sign;
    // Tells a missing header from an empty one, and makes the first "sign" header the one that
    // counts.
    bool hasSign = false;
    std::size_t contentLength = 0;
    std::string body;
};

// Expects the head with the line end of its last header line still on it. False means a malformed
// request, which ServeOn drops without a record.
bool ParseHead(std::string_view head, Request& out) {
    std::size_t end = head.find("\r\n");
    const std::string_view first = head.substr(0, end);
    const std::size_t a = first.find(' ');
    // In "GET /a?b HTTP/1.1" the spaces are at 3 and 8, so the target is the 8 - 3 - 1 = 4
    // characters "/a?b". Without a first space, a + 1 wraps to 0 and this search finds nothing
    // either; the check below covers both.
    const std::size_t b = first.find(' ', a + 1);
    if (a == std::string_view::npos || b == std::string_view::npos) return false;
    out.method = std::string(first.substr(0, a));
    out.target = std::string(first.substr(a + 1, b - a - 1));
    // The head passed in always contains a line end, so `end` is a real position here.
    std::size_t pos = end + 2;
    while (pos < head.size()) {
        end = head.find("\r\n", pos);
        if (end == std::string_view::npos) end = head.size();
        const std::string_view line = head.substr(pos, end - pos);
        pos = end + 2;
        if (line.empty()) break;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return false;
        const std::string name(line.substr(0, colon));
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        // HTTP header names do not depend on letter case, hence strcasecmp.
        if (strcasecmp(name.c_str(), "sign") == 0 && !out.hasSign) {
            out.sign = std::string(value);
            out.hasSign = true;
        } else if (strcasecmp(name.c_str(), "Content-Length") == 0) {
            out.contentLength = std::strtoull(std::string(value).c_str(), nullptr, 10);
        }
    }
    return true;
}

// Turns each connection into one output line and one answer, on a detached thread. The threads
// keep using this object, so WaitIdle must return before it is destroyed. The mutex guards both
// the output and the count of active connections.
class Collector {
public:
    Collector(Settings settings, std::FILE* out) : settings_(std::move(settings)), out_(out) {}

    // Needs no lock: it reads only the request and settings_, which do not change after
    // construction.
    std::string Record(const Request& r) const {
        // "/a?b=1" splits into "/a" and "b=1"; without a "?" the path is the whole target and the
        // query is empty.
        const std::size_t q = r.target.find('?');
        const std::string path = r.target.substr(0, q);
        const std::string query = q == std::string::npos ? std::string() : r.target.substr(q + 1);
        std::string signedText;
        if (r.method == "GET") {
            // The query is part of the signed text: "/installs.do/korva/x?y=1" with key K is
            // checked over "x?y=1K". A target without the prefix is used whole.
            signedText =
                r.target.starts_with(kInstallPrefix) ? r.target.substr(kInstallPrefix.size()) : r.target;
            signedText += settings_.key;
        } else {
            // A crash log falls back to the key when no application id is set. Methods other than
            // GET all come through this branch.
            const bool crashLog = path == kCrashLogPath && !settings_.appId.empty();
            signedText = r.body + (crashLog ? settings_.appId : settings_.key);
        }
        engine::Json line = engine::Json::object();
        line["method"] = r.method;
        line["path"] = path;
        // The comparison is exact, letter case included; a request without the header is false
        // whatever the key.
        line["sign_ok"] = r.hasSign && r.sign == engine::Md5::Hex(signedText);
        if (!r.body.empty()) {
            engine::Json parsed;
            std::string error;
            if (engine::JsonUtil::Parse(r.body, parsed, error)) {
                line["body"] = std::move(parsed);
            } else {
                line["body"] = r.body;
            }
        }
        // A GET without a query still gets the field, as an empty string.
        if (r.method == "GET") line["query"] = query;
        return engine::JsonUtil::Dump(line);
    }

    // The lock keeps lines of parallel connections from mixing, and the flush lets a reader see
    // each line at once.
    void Write(const std::string& line) {
        std::lock_guard lock(mutex_);
        std::fputs(line.c_str(), out_);
        std::fputc('\n', out_);
        std::fflush(out_);
    }

    // Serves one connection on a thread of its own.
    void Start(SSL_CTX* context, int fd) {
        {
            // Counted before the thread exists, so a WaitIdle that follows cannot miss a
            // connection whose thread has not run yet.
            std::lock_guard lock(mutex_);
            ++active_;
        }
        std::thread([this, context, fd] {
            SSL* ssl = SSL_new(context);
            SSL_set_fd(ssl, fd);
            ServeOn(ssl, fd);
            // SSL_free does not close a descriptor given through SSL_set_fd, so close follows.
            // Both come before the count drops, because main frees the TLS context once WaitIdle
            // returns.
            SSL_free(ssl);
            close(fd);
            ERR_clear_error();
            std::lock_guard lock(mutex_);  // the last touch of this object by the thread
            --active_;
            // Notified with the lock held, so WaitIdle cannot return and let the collector be
            // destroyed while notify_all is still running.
            idle_.notify_all();
        }).detach();
    }

    // After a stop signal: until every connection has let go.
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        // Returns at once when nothing is active. It belongs after the accept loop, when no new
        // connection can raise the count.
        idle_.wait(lock, [&] { return active_ == 0; });
    }

private:
    // Handles one request per connection. It may return at any point, since Start releases the TLS
    // object and the socket; a return before Write leaves no line in the output.
    void ServeOn(SSL* ssl, int fd) {
        if (SslCall(ssl, fd, [&] { return SSL_accept(ssl); }) <= 0) return;
        std::string data;
        char buffer[16384];
        Request request;
        std::size_t bodyStart = std::string::npos;
        for (;;) {
            if (bodyStart == std::string::npos) {
                // Searches all the data again after each read, so a blank line split between two
                // reads is still found.
                const std::size_t headEnd = data.find("\r\n\r\n");
                if (headEnd != std::string::npos) {
                    // With headEnd at 100 the head is the first 102 bytes, including the last
                    // header's line end, and the body starts at 104.
                    if (!ParseHead(std::string_view(data).substr(0, headEnd + 2), request)) return;
                    bodyStart = headEnd + 4;
                } else if (data.size() > kMaxHead) {
                    return;
                }
            }
            // Checked before reading, because the body may have come along with the head and
            // another read would wait for bytes that never arrive. Without a Content-Length the
            // request is complete here.
            if (bodyStart != std::string::npos && data.size() >= bodyStart + request.contentLength) break;
            const int n = SslCall(ssl, fd, [&] { return SSL_read(ssl, buffer, sizeof buffer); });
            if (n <= 0) return;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        request.body = data.substr(bodyStart, request.contentLength);
        // Written before the answer, so a client that has its answer can count on the line being
        // in the output.
        Write(Record(request));

        if (settings_.neverAnswer) {
            // Holds the connection open and discards what arrives until the client closes it or a
            // stop signal comes.
            while (WaitReady(fd, POLLIN)) {
                if (SslCall(ssl, fd, [&] { return SSL_read(ssl, buffer, sizeof buffer); }) <= 0) break;
            }
            return;
        }
        // No descriptor is watched, so this is a plain delay, 500 ms for 0.5, that a stop signal
        // ends early.
        if (settings_.delaySeconds > 0) WaitReady(-1, 0, static_cast<int>(settings_.delaySeconds * 1000));
        const std::string reply = "HTTP/1.1 " + std::to_string(settings_.status) +
                                  " Collected\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        std::size_t sent = 0;
        // `sent` moves only after a successful write, so a repeated SSL_write gets the same
        // arguments, as OpenSSL requires.
        while (sent < reply.size()) {
            const int n = SslCall(ssl, fd, [&] {
                return SSL_write(ssl, reply.data() + sent, static_cast<int>(reply.size() - sent));
            });
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
        // Sends the TLS close notice so that the client sees an orderly end; the client's own
        // notice is not waited for.
        SSL_shutdown(ssl);
    }

    Settings settings_;
    std::FILE* out_;
    std::mutex mutex_;
    std::condition_variable idle_;
    int active_ = 0;
};

int Fail(const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", kTool, line.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    std::string deploy;
    CLI::App app{"A local HTTPS collector for the tracking and crash-log clients.", kTool};
    app.option_defaults()->always_capture_default(false);
    app.add_option("--port", s.port, "Port on 127.0.0.1 (0: any free one)")->check(CLI::Range(0, 65535));
    app.add_option("--cert-out", s.certOut, "Write the throwaway authority's certificate (PEM) to FILE");
    auto* key = app.add_option("--key", s.key, "Signing key the requests are checked with");
    app.add_option("--deploy", deploy, "Deployment settings FILE: its signing key and application id")
        ->excludes(key);
    app.add_option("--app-id", s.appId, "Application id that crash logs are signed with");
    app.add_option("--status", s.status, "Status of every answer (default 200)")->check(CLI::Range(100, 599));
    app.add_option("--delay", s.delaySeconds, "Seconds before answering")->check(CLI::NonNegativeNumber);
    app.add_flag("--never-answer", s.neverAnswer, "Read requests, never answer them");
    app.add_option("--out", s.out, "Write the JSON lines to FILE (default: standard output)");
    // Parsed by hand instead of with CLI11_PARSE, so that errors go through Fail in the tool's own
    // format with exit code 1.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", app.help().c_str());
        return 0;
    } catch (const CLI::ParseError& e) {
        return Fail(std::string(e.what()) + " (see --help)");
    }

    if (!deploy.empty()) {
        std::string error;
        std::vector<std::string> problems;
        auto settings = rv::DeploySettings::FromFile(deploy, error, problems);
        if (!settings) return Fail(error);
        // Problems in the settings file are only reported; the run goes on.
        for (const std::string& p : problems) std::fprintf(stderr, "%s: %s\n", kTool, p.c_str());
        // Cannot replace a key given with --key, as the two options exclude each other. An
        // --app-id from the command line, however, wins over the file's.
        s.key = settings->signingKey;
        if (s.appId.empty()) s.appId = settings->applicationId;
    }
    if (s.key.empty())
        std::fprintf(stderr, "%s: no signing key given; checking against an empty key\n", kTool);

    Credentials credentials;
    if (!credentials.Make()) return Fail("cannot make the throwaway certificate");
    // Written before the port is printed, so whoever waits for the port line can already load the
    // certificate.
    if (!s.certOut.empty() && !credentials.WriteAuthority(s.certOut))
        return Fail("cannot write " + s.certOut);
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_server_method()),
                                                              &SSL_CTX_free);
    if (!context || SSL_CTX_use_certificate(context.get(), credentials.cert.get()) != 1 ||
        SSL_CTX_use_PrivateKey(context.get(), credentials.key.get()) != 1)
        return Fail("cannot set up TLS");

    // Declared before the collector and so destroyed after it; the collector only borrows the
    // stream.
    std::unique_ptr<std::FILE, decltype(&std::fclose)> outFile(nullptr, &std::fclose);
    if (!s.out.empty()) {
        outFile.reset(std::fopen(s.out.c_str(), "w"));
        if (!outFile) return Fail("cannot write " + s.out);
    }

    gStopFd = eventfd(0, EFD_CLOEXEC);
    // Non-blocking, so that accept4 returns instead of hanging when a client has gone away between
    // poll and accept.
    const int listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    // Lets the tool restart on the same port while connections of the previous run are still in
    // TIME_WAIT.
    setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(s.port));
    socklen_t len = sizeof addr;
    if (gStopFd < 0 || listenFd < 0 || bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listenFd, 64) != 0 || getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return Fail("cannot listen on 127.0.0.1:" + std::to_string(s.port));

    std::signal(SIGPIPE, SIG_IGN);  // a client that drops its connection ends only that connection
    // Installed only now that gStopFd exists, since the handler writes to it.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    // Goes to standard output even with --out, ahead of any JSON line, and reports the port read
    // back by getsockname. The socket already listens, so a client may connect as soon as it reads
    // this; the flush is needed when the output is a pipe.
    std::printf("port %d\n", ntohs(addr.sin_port));
    std::fflush(stdout);

    Collector collector(s, outFile ? outFile.get() : stdout);
    while (WaitReady(listenFd, POLLIN)) {
        // On Linux an accepted socket does not inherit the listener's flags, so they are given
        // again; SslCall relies on the socket being non-blocking. A failed accept is passed over.
        const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) collector.Start(context.get(), fd);
    }
    collector.WaitIdle();  // connections watch the same stop signal
    close(listenFd);
    // Closed only after WaitIdle, because the connection threads poll it until they end.
    close(gStopFd);
    return 0;
}
