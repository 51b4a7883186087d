#pragma once

#include <optional>
#include <string_view>

namespace rv {

// How the game splits devices into groups: by the last six characters of the device id, read as a
// hexadecimal number.
class DeviceSplit {
public:
    // Nothing when those characters are not hexadecimal digits.
    static std::optional<long long> Number(std::string_view deviceId);
};

}  // namespace rv
