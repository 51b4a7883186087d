/*
 * Reads screenshot requests and hands them out when their time comes. Add keeps pending_ sorted by
 * time, and TakeDue depends on that order to cut the due requests off the front, so each is
 * returned once.
 */
#include "engine/render/ScreenshotSchedule.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

bool ScreenshotSchedule::Parse(std::string_view text, Request& out, std::string& error) {
    // Only the first colon splits, so the file part may contain more of them.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) {
        error = "--screenshot wants T:FILE (seconds, a colon, a PNG file), not '" + std::string(text) + "'";
        return false;
    }
    const std::string_view number = text.substr(0, colon);
    double t = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), t);
    // The end check refuses trailing characters, as in "1s", which from_chars alone would read as
    // 1.
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(t) || t < 0) {
        error = "--screenshot time '" + std::string(number) + "' is not a number of seconds of 0 or more";
        return false;
    }
    out.time = t;
    out.file = std::string(text.substr(colon + 1));
    return true;
}

void ScreenshotSchedule::Add(Request request) {
    // upper_bound places a request after those with an equal time, so ties keep the order in which
    // they were added.
    auto at = std::upper_bound(pending_.begin(), pending_.end(), request.time,
                               [](double t, const Request& r) { return t < r.time; });
    pending_.insert(at, std::move(request));
}

std::vector<ScreenshotSchedule::Request> ScreenshotSchedule::TakeDue(double now) {
    // A little slack so that "1:x.png" fires on the frame at 1 s despite rounding of frame times.
    auto end = std::find_if(pending_.begin(), pending_.end(),
                            [now](const Request& r) { return r.time > now + 1e-9; });
    std::vector<Request> due(std::make_move_iterator(pending_.begin()), std::make_move_iterator(end));
    // The erased entries have already been moved from, and must not stay on the schedule.
    pending_.erase(pending_.begin(), end);
    return due;
}

}  // namespace engine
