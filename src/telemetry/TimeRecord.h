#pragma once

#include "core/GameClock.h"

namespace rv {

// A named stopwatch on the game's wall clock: the seconds since its last start, and a running total.
class TimeRecord {
public:
    GameClock::TimePoint time = GameClock::Now();  // when it was last started
    double totalSeconds = 0.0;

    // Restarts it now.
    void StartRecord();
    // Seconds since the last start.
    double GetTime() const;
    // Adds the seconds since the last start to the total, then restarts.
    void RecordTime();
    void ResetRecordTime();
    double GetRecordTime() const { return totalSeconds; }
};

}  // namespace rv
