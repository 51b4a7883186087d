#include "telemetry/TrackValue.h"

#include <charconv>
#include <cmath>

namespace rv {

namespace {

// Shortest text that reads back as the same double. Plain decimals for the magnitudes events carry
// (seconds, counters); the exponent form only for very large or very small values.
std::string DoubleText(double value) {
    char buffer[400];
    const double magnitude = std::fabs(value);
    const bool plain = value == 0.0 || (magnitude >= 1e-6 && magnitude < 1e21);
    const auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

TrackValue::TrackValue(int value) : text_(std::to_string(value)) {}

TrackValue::TrackValue(long long value) : text_(std::to_string(value)) {}

TrackValue::TrackValue(double value) : text_(DoubleText(value)) {}

TrackValue::TrackValue(const char* value) : text_(value ? value : "") {}

TrackValue::TrackValue(std::string value) : text_(std::move(value)) {}

}  // namespace rv
