/*
 * Turns trace events into single JSON lines stamped with game time and frame count, and sends them
 * to the open file, the in-memory list or both. Both Emit overloads go through EmitRange, which
 * does no work while neither destination is on; Event takes the same path through the current
 * engine.
 */
#include "engine/trace/Trace.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/TimeState.h"
#include "engine/util/JsonUtil.h"

namespace engine {

Trace::~Trace() { Close(); }

bool Trace::Open(const std::filesystem::path& file, std::string& error) {
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) {
        error = "cannot write trace file " + file.string();
        return false;
    }
    // Replaces and closes any earlier file; a failed open returns before this and leaves the
    // earlier one in use.
    file_.reset(f);
    return true;
}

void Trace::Close() {
    if (file_) std::fflush(file_.get());
    file_.reset();
}

template <class It>
void Trace::EmitRange(std::string_view ev, It begin, It end) {
    if (!active()) return;
    Json j;
    // Rounds to whole microseconds, so 1.23456789 becomes 1.234568.
    j["t"] = std::round(time_.frameTime * 1e6) / 1e6;
    j["frame"] = time_.frameCount;
    j["ev"] = ev;
    for (It it = begin; it != end; ++it) {
        std::visit([&](const auto& v) { j[it->key] = v; }, it->value);
    }
    std::string line = JsonUtil::Dump(j);
    if (file_) {
        std::fputs(line.c_str(), file_.get());
        std::fputc('\n', file_.get());
        std::fflush(file_.get());
    }
    if (capture_) lines_.push_back(std::move(line));
}

void Trace::Emit(std::string_view ev, std::initializer_list<TraceField> fields) {
    EmitRange(ev, fields.begin(), fields.end());
}

void Trace::Emit(std::string_view ev, const std::vector<TraceField>& fields) {
    EmitRange(ev, fields.begin(), fields.end());
}

void Trace::Event(std::string_view ev, std::initializer_list<TraceField> fields) {
    if (Engine* e = Engine::Current()) e->trace().Emit(ev, fields);
}

}  // namespace engine
