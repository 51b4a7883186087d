#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace audioclips {

// A PCM WAV file as read back from disk: its format and its first channel as samples in -1..1.
struct WavClip {
    int format = 0;  // 1: PCM
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<double> samples;

    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }

    // The "fmt " and "data" chunks of a RIFF/WAVE file (16-bit data only); nothing when the file is
    // missing or not such a file.
    static std::optional<WavClip> Read(const std::filesystem::path& file);
};

}  // namespace audioclips
