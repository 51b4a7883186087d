/*
 * Sends each message to the console, to an optional log file and then to the subscribers of
 * messageReceived. The shorter Write captures a stack for the serious types and passes everything
 * on to the longer one, which does all the output. A single shared instance holds the switches and
 * the open file.
 */
#include "engine/core/Logger.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>

namespace engine {

const char* LogTypeName(LogType t) {
    switch (t) {
        case LogType::Error: return "error";
        case LogType::Assert: return "assert";
        case LogType::Warning: return "warning";
        case LogType::Log: return "log";
        case LogType::Exception: return "exception";
    }
    // Reached only by a value outside the enumerators, for example one cast from a number.
    return "log";
}

Logger& Logger::Instance() {
    static Logger logger;
    return logger;
}

void Logger::Write(LogType type, std::string_view message) {
    bool wantsStack = type == LogType::Error || type == LogType::Exception || type == LogType::Assert;
    // Skips two frames, CaptureStack and this function, so the trace starts at the code that
    // logged.
    Write(type, message, wantsStack ? CaptureStack(2) : std::string());
}

void Logger::Write(LogType type, std::string_view message, std::string_view stack) {
    std::string text(message);
    if (outputEnabled_) std::fprintf(stderr, "%s\n", ConsoleLine(type, text).c_str());
    if (file_) {
        std::fprintf(file_.get(), "[%s] %s\n", LogTypeName(type), text.c_str());
        // Flushed after each line so that the last messages reach the file even if the process
        // then crashes.
        std::fflush(file_.get());
    }
    // Such a nested message has already gone to the console and file above. Raising it again could
    // recurse without end.
    if (inHandler_) return;  // a handler that logs does not re-enter the handlers
    inHandler_ = true;
    messageReceived.Raise(text, std::string(stack), type);
    inHandler_ = false;
}

std::string Logger::ConsoleLine(LogType type, std::string_view message) {
    if (type == LogType::Log) return std::string(message);
    return std::string(LogTypeName(type)) + ": " + std::string(message);
}

bool Logger::OpenFile(const std::filesystem::path& file, std::string& error) {
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) {
        error = "cannot write log file " + file.string();
        return false;
    }
    // The old file is replaced, and closed by its deleter, only after the new one has opened; a
    // failed open leaves the current log in use.
    file_.reset(f);
    return true;
}

void Logger::CloseFile() { file_.reset(); }

std::string Logger::CaptureStack(int skipFrames) {
    void* frames[48];
    int n = ::backtrace(frames, 48);
    // The array and its strings are one allocated block, so a single free releases them all. It is
    // null when memory runs out, which gives an empty trace.
    char** symbols = ::backtrace_symbols(frames, n);
    std::string out;
    if (!symbols) return out;
    for (int i = skipFrames; i < n; ++i) {
        std::string line = symbols[i];
        // "binary(mangled+0x12) [0x...]": demangle the symbol part when there is one.
        auto open = line.find('(');
        auto plus = line.find('+', open == std::string::npos ? 0 : open);
        // Needs at least one character between the bracket and the plus. "game(_Z3foov+0x12)"
        // yields _Z3foov, shown as foo(), while "game(+0x12)" has no symbol and is kept as it is.
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            std::string mangled = line.substr(open + 1, plus - open - 1);
            int status = 0;
            char* dem = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
            if (status == 0 && dem) {
                line = std::string(dem);
            }
            // The demangler allocates its result. It is null for names that are not mangled, such
            // as main, and freeing null does nothing; the raw line is then kept.
            std::free(dem);
        }
        out += line;
        out += '\n';
    }
    std::free(symbols);
    return out;
}

}  // namespace engine
