#pragma once

#include <string>

namespace rv {

// A visitor who lives in the villa, and the area it lives in. Made once, never changed.
struct VisitorData {
    std::string Key;
    std::string RoomKey;
    bool operator==(const VisitorData&) const = default;
};

}  // namespace rv
