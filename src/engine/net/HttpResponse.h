#pragma once

#include <string>

namespace engine {

// How a request ended: the server's answer, or a transport error (status 0, `error` says why).
struct HttpResponse {
    static constexpr const char* kTimeoutError = "Request timeout";

    long status = 0;
    std::string body;
    std::string error;  // empty when the server answered

    bool answered() const { return status != 0; }
    bool timedOut() const { return error == kTimeoutError; }
};

}  // namespace engine
