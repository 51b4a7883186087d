#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Logger.h"

namespace testing_support {

// Collects every log message written while it lives; console output is off meanwhile unless asked for.
class LogCapture {
public:
    struct Entry {
        std::string message;
        std::string stack;
        engine::LogType type;
    };

    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    // Messages of this type, in order.
    std::vector<std::string> Messages(engine::LogType type) const;
    // How many messages of this type contain `text`.
    int Count(engine::LogType type, std::string_view text) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    std::uint64_t connection_ = 0;
    bool wasEnabled_ = true;
};

}  // namespace testing_support
