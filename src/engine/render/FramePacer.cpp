/*
 * Sleeps until a deadline that moves on by one period per call, so small oversleeps do not add up.
 */
#include "engine/render/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::FramePacer(int fps) : period_(1.0 / (fps > 0 ? fps : 60)) {
    last_ = Clock::now();
    next_ = last_ + std::chrono::duration_cast<Clock::duration>(period_);
}

double FramePacer::Wait() {
    const auto step = std::chrono::duration_cast<Clock::duration>(period_);
    Clock::time_point now = Clock::now();
    if (now < next_) {
        std::this_thread::sleep_until(next_);
        now = Clock::now();
    }
    // With a 10 ms step due at 100, waking at 103 sets 110, but waking at 115 sets 125.
    next_ = now > next_ + step ? now + step : next_ + step;
    const double elapsed = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return elapsed;
}

}  // namespace engine
