#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/LogType.h"
#include "engine/core/Signal.h"

namespace engine {

// The process log. Console output can be switched off (the game does so at start-up); a log file asked
// for on the command line still receives every line, and subscribers always hear every message.
class Logger {
public:
    static Logger& Instance();

    void Write(LogType type, std::string_view message);
    void Write(LogType type, std::string_view message, std::string_view stack);

    void SetOutputEnabled(bool on) { outputEnabled_ = on; }
    bool outputEnabled() const { return outputEnabled_; }

    // Opens (truncates) a log file; false with a reason when it cannot be written.
    bool OpenFile(const std::filesystem::path& file, std::string& error);
    void CloseFile();

    // message, stack text, type
    Signal<const std::string&, const std::string&, LogType> messageReceived;

    // A message as the console shows it: "type: message", plain for ordinary logs.
    static std::string ConsoleLine(LogType type, std::string_view message);

    // Captures the calling stack as text, one frame a line.
    static std::string CaptureStack(int skipFrames = 1);

private:
    Logger() = default;
    struct FileCloser {
        void operator()(std::FILE* f) const { if (f) std::fclose(f); }
    };
    bool outputEnabled_ = true;
    bool inHandler_ = false;
    std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace engine
