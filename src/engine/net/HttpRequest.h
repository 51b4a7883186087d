#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// One HTTP request as the engine sends it.
struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // name and value, sent in this order
    std::string body;                                          // bytes, sent with a POST
    double timeoutSeconds = 40;                                // whole request; 0 or less: none
    // What the trace and the log show instead of `url` (its query is dropped all the same), for URLs
    // whose path carries an id; empty: `url` itself.
    std::string traceUrl;
};

}  // namespace engine
