#pragma once

#include <cstddef>
#include <vector>

// Measures of a clip's samples (-1..1 at `rate` Hz) that stand in for listening to it.
namespace audioclips {

double ToDb(double amplitude);
double PeakDb(const std::vector<double>& s);
// RMS of `count` samples from `from`, in dBFS; -120 for silence.
double RmsDb(const std::vector<double>& s, std::size_t from, std::size_t count);
// The loudest RMS over any 50 ms window, in dBFS.
double ShortTermLoudnessDb(const std::vector<double>& s, int rate);
// Sign changes per second over [from, to).
double ZeroCrossingsPerSecond(const std::vector<double>& s, std::size_t from, std::size_t to, int rate);
// The `fraction` quantile (0..1) of the steps between neighbouring samples.
double StepQuantile(const std::vector<double>& s, double fraction);

// Pitch of the sounding frames of [from, to), found by the cumulative-mean-normalised difference of
// each frame with itself shifted (80..2000 Hz). Frames more than 20 dB below the clip's loudest frame
// are left out.
struct PitchSummary {
    double hz = 0.0;            // median pitch of the periodic frames; 0 when there are none
    double aperiodicity = 1.0;  // median over the sounding frames: near 0 tonal, near 1 noise
    int frames = 0;             // sounding frames
};
PitchSummary Pitch(const std::vector<double>& s, std::size_t from, std::size_t to, int rate);

}  // namespace audioclips
