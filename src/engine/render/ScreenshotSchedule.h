#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Pictures of the logical screen to take at given times of the run: each is saved after the
// rendering of the first frame whose time is at least its own. The render module uses the engine's
// unscaled clock, the one --seconds counts, so a paused game (time scale 0) is still photographed.
class ScreenshotSchedule {
public:
    struct Request {
        double time = 0;
        std::filesystem::path file;
    };

    // Reads "T:FILE" (T in seconds, 0 or more); false with one line in `error`.
    static bool Parse(std::string_view text, Request& out, std::string& error);

    void Add(Request request);
    // The requests due at `now`, in time order, taken off the schedule.
    std::vector<Request> TakeDue(double now);
    const std::vector<Request>& pending() const { return pending_; }

private:
    std::vector<Request> pending_;
};

}  // namespace engine
