#pragma once

#include <curl/curl.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/net/HttpModule.h"

namespace engine {

// One request on its own libcurl easy handle, from setup to its response. Internal to HttpModule.
class HttpTransfer {
public:
    HttpTransfer(HttpRequestId id, HttpRequest request, HttpCallback callback);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Sets the handle up for the request; false with the reason when it cannot be sent.
    bool Prepare(const std::filesystem::path& caBundle, std::string& error);

    // Ends the request with curl's result for it.
    void Complete(CURLcode result);
    // Ends the request with a transport error.
    void Fail(std::string error);

    HttpRequestId id() const { return id_; }
    CURL* handle() const { return handle_.get(); }
    const HttpRequest& request() const { return request_; }
    const HttpResponse& response() const { return response_; }
    bool finished() const { return finished_; }
    HttpCallback TakeCallback() { return std::move(callback_); }

    bool attached = false;  // added to the multi handle

private:
    struct EasyCleanup {
        void operator()(CURL* h) const { curl_easy_cleanup(h); }
    };
    struct ListCleanup {
        void operator()(curl_slist* l) const { curl_slist_free_all(l); }
    };
    static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* self);

    HttpRequestId id_;
    HttpRequest request_;
    HttpCallback callback_;
    HttpResponse response_;
    std::unique_ptr<CURL, EasyCleanup> handle_;
    std::unique_ptr<curl_slist, ListCleanup> headers_;
    std::string received_;
    std::array<char, CURL_ERROR_SIZE> errorText_{};
    bool finished_ = false;
};

}  // namespace engine
