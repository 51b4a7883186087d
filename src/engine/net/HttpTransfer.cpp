/*
 * Carries one request through a libcurl easy handle. Prepare checks the request and sets the
 * options, Receive collects the body while the multi handle drives the transfer, and Complete or
 * Fail turns the outcome into the response and marks it finished. curl keeps pointers to this
 * object, its error buffer, header list and body, so the object must stay at one address and
 * outlive the transfer.
 */
#include "engine/net/HttpTransfer.h"

#include <cmath>
#include <string_view>

namespace engine {

namespace {

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

HttpTransfer::HttpTransfer(HttpRequestId id, HttpRequest request, HttpCallback callback)
    : id_(id), request_(std::move(request)), callback_(std::move(callback)) {}

HttpTransfer::~HttpTransfer() = default;

// curl may call this many times for one body. Returning the full byte count reports success; a
// different count would make curl abort the transfer.
std::size_t HttpTransfer::Receive(char* data, std::size_t size, std::size_t count, void* self) {
    static_cast<HttpTransfer*>(self)->received_.append(data, size * count);
    return size * count;
}

bool HttpTransfer::Prepare(const std::filesystem::path& caBundle, std::string& error) {
    const bool post = request_.method == "POST";
    if (!post && request_.method != "GET") {
        error = "unsupported method \"" + request_.method + "\"";
        return false;
    }
    if (request_.url.empty()) {
        error = "no URL";
        return false;
    }
    // Header text goes on the wire as it is: a line break would start a header of its own.
    curl_slist* list = nullptr;
    for (const auto& [name, value] : request_.headers) {
        // A colon in the name would move the point where the name ends and the value begins.
        if (name.empty() || name.find(':') != std::string::npos || HasLineBreak(name) ||
            HasLineBreak(value)) {
            curl_slist_free_all(list);
            error = "bad header name or value for \"" + (HasLineBreak(name) ? std::string("?") : name) + "\"";
            return false;
        }
        // "Name;" is curl's way of sending a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // On failure append returns null and leaves the old list intact, so the result goes into a
        // second pointer and the old list can still be freed.
        curl_slist* grown = curl_slist_append(list, line.c_str());
        if (!grown) {
            curl_slist_free_all(list);
            error = "out of memory for headers";
            return false;
        }
        list = grown;
    }
    if (post) {
        // No "Expect: 100-continue" round trip before larger bodies.
        if (curl_slist* grown = curl_slist_append(list, "Expect:")) list = grown;
    }
    // curl does not copy the list, so it is owned here for as long as the handle may use it.
    headers_.reset(list);

    handle_.reset(curl_easy_init());
    CURL* h = handle_.get();
    if (!h) {
        error = "cannot create a transfer";
        return false;
    }
    CURLcode rc = CURLE_OK;
    // The first failing option sticks in rc and the later ones are skipped, so a single check at
    // the end covers them all.
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK) rc = curl_easy_setopt(h, option, value);
    };
    set(CURLOPT_ERRORBUFFER, errorText_.data());
    set(CURLOPT_URL, request_.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBundle.empty()) set(CURLOPT_CAINFO, caBundle.c_str());
    if (request_.timeoutSeconds > 0) {
        // Rounded up because curl reads 0 as no limit: 0.0004 s becomes 1 ms. The cap keeps the
        // value within a 32-bit long.
        const double ms = std::ceil(request_.timeoutSeconds * 1000.0);
        set(CURLOPT_TIMEOUT_MS, ms >= 2147483647.0 ? 2147483647L : static_cast<long>(ms));
    }
    set(CURLOPT_WRITEFUNCTION, &HttpTransfer::Receive);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    if (headers_) set(CURLOPT_HTTPHEADER, headers_.get());
    // The explicit size lets a body contain zero bytes, and curl reads it straight from request_
    // without a copy.
    if (post) {
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
        set(CURLOPT_POSTFIELDS, request_.body.data());
    } else {
        set(CURLOPT_HTTPGET, 1L);
    }
    if (rc != CURLE_OK) {
        error = errorText_[0] ? std::string(errorText_.data()) : std::string(curl_easy_strerror(rc));
        return false;
    }
    return true;
}

void HttpTransfer::Complete(CURLcode result) {
    // Timeouts get this fixed text because HttpResponse::timedOut compares against it.
    if (result == CURLE_OPERATION_TIMEDOUT) {
        Fail(HttpResponse::kTimeoutError);
        return;
    }
    if (result != CURLE_OK) {
        Fail(errorText_[0] ? std::string(errorText_.data()) : std::string(curl_easy_strerror(result)));
        return;
    }
    long status = 0;
    curl_easy_getinfo(handle_.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status <= 0) {
        Fail("no HTTP status in the answer");
        return;
    }
    // Any HTTP status counts as an answer, so a 404 arrives with its body and an empty error.
    response_.status = status;
    response_.body = std::move(received_);
    response_.error.clear();
    finished_ = true;
}

// Drops a partly received body and puts a general text in place of an empty error, so a failed
// response has status 0 and a reason.
void HttpTransfer::Fail(std::string error) {
    response_.status = 0;
    response_.body.clear();
    response_.error = error.empty() ? std::string("transport error") : std::move(error);
    received_.clear();
    finished_ = true;
}

}  // namespace engine
