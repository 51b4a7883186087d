#pragma once

namespace rv {

// Play statistics of one level; the counters before the first clear freeze once it is cleared.
struct LevelData {
    int Key = 0;
    int TotalTimes = 0;
    int FirstClearTimes = 0;
    int FirstClearReviveTimes = 0;
    int FirstClearHintTimes = 0;
    bool IsClear = false;
    bool operator==(const LevelData&) const = default;
};

}  // namespace rv
