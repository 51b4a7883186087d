/*
 * Records log messages by subscribing to the shared logger for the lifetime of the object. The
 * handler holds `this`, so the destructor has to disconnect it before the entries go.
 */
#include "support/LogCapture.h"

namespace testing_support {

LogCapture::LogCapture(bool quiet) {
    engine::Logger& logger = engine::Logger::Instance();
    // Remembered so that nested captures work: an inner one, destroyed first, puts back the "off"
    // set by the outer one.
    wasEnabled_ = logger.outputEnabled();
    if (quiet) logger.SetOutputEnabled(false);
    connection_ = logger.messageReceived.Connect(
        [this](const std::string& message, const std::string& stack, engine::LogType type) {
            entries_.push_back({message, stack, type});
        });
}

LogCapture::~LogCapture() {
    engine::Logger& logger = engine::Logger::Instance();
    logger.messageReceived.Disconnect(connection_);
    logger.SetOutputEnabled(wasEnabled_);
}

std::vector<std::string> LogCapture::Messages(engine::LogType type) const {
    std::vector<std::string> out;
    for (const auto& e : entries_) {
        if (e.type == type) out.push_back(e.message);
    }
    return out;
}

int LogCapture::Count(engine::LogType type, std::string_view text) const {
    int n = 0;
    for (const auto& e : entries_) {
        // An empty `text` is found in any message, so it counts all messages of the type.
        if (e.type == type && e.message.find(text) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace testing_support
