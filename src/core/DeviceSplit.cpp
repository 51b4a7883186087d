/*
 * Turns the tail of a device id into a number, or nothing when the tail is not wholly hexadecimal.
 */
#include "core/DeviceSplit.h"

#include <charconv>

namespace rv {

std::optional<long long> DeviceSplit::Number(std::string_view deviceId) {
    const std::string_view tail = deviceId.size() > 6 ? deviceId.substr(deviceId.size() - 6) : deviceId;
    // from_chars would read a leading minus as a sign, so it is refused first.
    if (tail.empty() || tail.front() == '-') return std::nullopt;
    long long n = 0;
    auto [end, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), n, 16);
    if (ec != std::errc() || end != tail.data() + tail.size()) return std::nullopt;
    return n;
}

}  // namespace rv
