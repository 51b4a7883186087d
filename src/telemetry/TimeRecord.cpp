/*
 * Measures elapsed seconds from a stored start point and sums finished laps.
 */
#include "telemetry/TimeRecord.h"

#include <chrono>

namespace rv {

void TimeRecord::StartRecord() {
    time = GameClock::Now();
}

double TimeRecord::GetTime() const {
    return std::chrono::duration<double>(GameClock::Now() - time).count();
}

void TimeRecord::RecordTime() {
    // One reading serves both the sum and the restart, so no time falls between laps.
    const GameClock::TimePoint now = GameClock::Now();
    totalSeconds += std::chrono::duration<double>(now - time).count();
    time = now;
}

void TimeRecord::ResetRecordTime() {
    totalSeconds = 0.0;
}

}  // namespace rv
