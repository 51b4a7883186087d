#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class TimeState;

// One member of a trace event.
struct TraceField {
    using Value = std::variant<std::int64_t, double, bool, std::string>;
    TraceField(std::string_view k, int v) : key(k), value(static_cast<std::int64_t>(v)) {}
    TraceField(std::string_view k, std::int64_t v) : key(k), value(v) {}
    TraceField(std::string_view k, double v) : key(k), value(v) {}
    TraceField(std::string_view k, float v) : key(k), value(static_cast<double>(v)) {}
    TraceField(std::string_view k, bool v) : key(k), value(v) {}
    TraceField(std::string_view k, std::string_view v) : key(k), value(std::string(v)) {}
    TraceField(std::string_view k, const char* v) : key(k), value(std::string(v)) {}
    TraceField(std::string_view k, std::string v) : key(k), value(std::move(v)) {}
    std::string key;
    Value value;
};

// The flight recorder: one JSON object a line, {"t": game seconds, "frame": n, "ev": name, ...}.
// Written to a file when one is open, and kept in memory when capture is on (tests read it).
class Trace {
public:
    explicit Trace(const TimeState& time) : time_(time) {}
    ~Trace();

    bool Open(const std::filesystem::path& file, std::string& error);
    void Close();
    void SetCapture(bool on) { capture_ = on; }
    bool active() const { return file_ != nullptr || capture_; }

    void Emit(std::string_view ev, std::initializer_list<TraceField> fields = {});
    void Emit(std::string_view ev, const std::vector<TraceField>& fields);
    const std::vector<std::string>& lines() const { return lines_; }
    void ClearCaptured() { lines_.clear(); }

    // The running engine's trace, or nothing when no engine runs.
    static void Event(std::string_view ev, std::initializer_list<TraceField> fields = {});

private:
    template <class It>
    void EmitRange(std::string_view ev, It begin, It end);
    struct FileCloser {
        void operator()(std::FILE* f) const { if (f) std::fclose(f); }
    };
    const TimeState& time_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    bool capture_ = false;
    std::vector<std::string> lines_;
};

}  // namespace engine
