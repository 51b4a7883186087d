/*
 * Turns a clip's samples into levels in decibels, zero-crossing rates, step sizes and pitch, using
 * free functions that keep no state. The level measures meet in ToDb, which sets the -120 dB
 * floor. Pitch first finds the loudest frame with RmsDb, then sends the frames near that level to
 * Analyse and takes medians of the results.
 */
#include "ClipMeasures.h"

#include <algorithm>
#include <cmath>

namespace audioclips {

namespace {

constexpr std::size_t kFrame = 1024;
constexpr std::size_t kHop = 512;

// Takes its own copy because nth_element reorders it. An even count gives the upper of the two
// middle values: {1, 2, 3, 4} gives 3.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

struct FramePitch {
    double hz = 0.0;
    double aperiodicity = 1.0;
};

// The caller must make sure that at + kFrame + maxLag does not pass the end of `s`, as the shifted
// frame is read without a check.
FramePitch Analyse(const std::vector<double>& s, std::size_t at, std::size_t minLag, std::size_t maxLag) {
    std::vector<double> d(maxLag + 1, 0.0);
    for (std::size_t lag = 1; lag <= maxLag; ++lag) {
        double sum = 0.0;
        for (std::size_t j = 0; j < kFrame; ++j) {
            const double diff = s[at + j] - s[at + j + lag];
            sum += diff * diff;
        }
        d[lag] = sum;
    }
    FramePitch r;
    double running = 0.0;
    std::vector<double> norm(maxLag + 1, 1.0);
    for (std::size_t lag = 1; lag <= maxLag; ++lag) {
        running += d[lag];
        // Divides the difference by its mean over lags 1 to `lag`: differences of 4 and 2 give 1
        // and 2 * 2 / 6 = 0.67. A silent frame has a running sum of 0 and stays at 1, so it finds
        // no period.
        norm[lag] = running > 0.0 ? d[lag] * static_cast<double>(lag) / running : 1.0;
    }
    std::size_t chosen = 0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        r.aperiodicity = std::min(r.aperiodicity, norm[lag]);
        // The first dip below 0.2 is followed down to its lowest point. Taking the first one
        // matters because multiples of the true period dip as well and would give a pitch an
        // octave or more too low.
        if (chosen == 0 && norm[lag] < 0.2) {
            while (lag + 1 <= maxLag && norm[lag + 1] < norm[lag]) ++lag;
            chosen = lag;
        }
    }
    if (chosen > 0) r.hz = 1.0 / static_cast<double>(chosen);  // cycles per sample; scaled by the caller
    return r;
}

}  // namespace

double ToDb(double amplitude) {
    // 1e-6 is exactly -120 dB, so the floor joins the curve without a jump and log10 never sees 0.
    return amplitude > 1e-6 ? 20.0 * std::log10(amplitude) : -120.0;
}

double PeakDb(const std::vector<double>& s) {
    double peak = 0.0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    return ToDb(peak);
}

double RmsDb(const std::vector<double>& s, std::size_t from, std::size_t count) {
    const std::size_t to = std::min(s.size(), from + count);
    if (to <= from) return -120.0;
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += s[i] * s[i];
    return ToDb(std::sqrt(sum / static_cast<double>(to - from)));
}

double ShortTermLoudnessDb(const std::vector<double>& s, int rate) {
    const std::size_t window = static_cast<std::size_t>(rate / 20);
    if (s.size() <= window) return RmsDb(s, 0, s.size());
    double loudest = -120.0;
    // Windows overlap by three quarters, so a short burst is not split between two of them. The
    // rate must be at least 80, or the step would be 0.
    for (std::size_t from = 0; from + window <= s.size(); from += window / 4)
        loudest = std::max(loudest, RmsDb(s, from, window));
    return loudest;
}

double ZeroCrossingsPerSecond(const std::vector<double>& s, std::size_t from, std::size_t to, int rate) {
    to = std::min(to, s.size());
    if (to <= from + 1) return 0.0;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0.0) != (s[i] < 0.0)) ++crossings;
    return crossings * static_cast<double>(rate) / static_cast<double>(to - from);
}

double StepQuantile(const std::vector<double>& s, double fraction) {
    if (s.size() < 2) return 0.0;
    std::vector<double> steps;
    steps.reserve(s.size() - 1);
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    // Rounds the rank down: a fraction of 0.5 over 4 steps gives 0.5 * 3 = 1.5, so index 1, the
    // second smallest.
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(steps.size() - 1));
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(at), steps.end());
    return steps[at];
}

PitchSummary Pitch(const std::vector<double>& s, std::size_t from, std::size_t to, int rate) {
    PitchSummary summary;
    const std::size_t minLag = static_cast<std::size_t>(rate / 2000);
    const std::size_t maxLag = static_cast<std::size_t>(rate / 80);
    // Also keeps s.size() - maxLag below from wrapping around.
    if (s.size() < kFrame + maxLag) return summary;
    // Frames are judged against the loudest frame of the whole clip.
    double loudest = -120.0;
    for (std::size_t at = 0; at + kFrame <= s.size(); at += kHop)
        loudest = std::max(loudest, RmsDb(s, at, kFrame));
    // Leaves room for the longest shift after the last frame, which is what Analyse relies on.
    to = std::min(to, s.size() - maxLag);
    std::vector<double> pitches;
    std::vector<double> aperiodic;
    for (std::size_t at = from; at + kFrame <= to; at += kHop) {
        if (RmsDb(s, at, kFrame) < loudest - 20.0) continue;
        const FramePitch f = Analyse(s, at, minLag, maxLag);
        aperiodic.push_back(f.aperiodicity);
        if (f.hz > 0.0) pitches.push_back(f.hz * rate);
    }
    summary.frames = static_cast<int>(aperiodic.size());
    // With no sounding frame the result is 1, as Median would give 0 and make silence look tonal.
    summary.aperiodicity = aperiodic.empty() ? 1.0 : Median(aperiodic);
    summary.hz = Median(pitches);
    return summary;
}

}  // namespace audioclips
