/*
 * Makes test sounds in memory: SineSamples computes the tone, and WaveFile puts a 44-byte header
 * before the samples. The rate and channel count given to both must agree, as neither can check
 * the other.
 */
#include "WaveFile.h"

#include <cmath>
#include <numbers>

namespace audio_test {

namespace {
// WAV numbers are stored low byte first, whatever the machine's own order.
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}
}  // namespace

std::vector<std::int16_t> SineSamples(double seconds, double hz, double amplitude, int rate, int channels) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    std::vector<std::int16_t> out;
    out.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        // An amplitude above 1 would exceed the 16-bit range at the peaks.
        const double v =
            amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate);
        for (int c = 0; c < channels; ++c) out.push_back(static_cast<std::int16_t>(std::lround(v)));
    }
    return out;
}

std::string WaveFile(const std::vector<std::int16_t>& samples, int rate, int channels) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out += "RIFF";
    // Counts all that follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data header, then the samples.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate * channels * 2));
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace audio_test
