#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio_test {

// Signed 16-bit samples of a sine tone, interleaved when there are several channels (the same value on
// each); the first sample is 0.
std::vector<std::int16_t> SineSamples(double seconds, double hz, double amplitude, int rate = 44100,
                                      int channels = 1);
// A PCM WAV file's bytes holding those samples.
std::string WaveFile(const std::vector<std::int16_t>& samples, int rate = 44100, int channels = 1);

}  // namespace audio_test
