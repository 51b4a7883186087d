#pragma once

#include <chrono>

namespace engine {

// Keeps a windowed run at a frame rate: Wait sleeps until the next frame is due and returns the real
// seconds since the previous frame, for Engine::Step(seconds). A run that falls behind by more than a
// frame starts counting again from now instead of rushing to catch up.
class FramePacer {
public:
    explicit FramePacer(int fps = 60);
    double Wait();
    double frameSeconds() const { return period_.count(); }

private:
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> period_;
    Clock::time_point next_;
    Clock::time_point last_;
};

}  // namespace engine
