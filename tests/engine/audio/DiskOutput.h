#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace audio_test {

// What the "disk" audio driver wrote: 16-bit stereo frames at 44100 Hz.
class DiskOutput {
public:
    static constexpr int kRate = 44100;
    static constexpr std::uintmax_t kBytesPerSecond = kRate * 4;

    explicit DiskOutput(const std::filesystem::path& file);

    std::size_t frames() const { return left_.size(); }
    const std::vector<std::int16_t>& left() const { return left_; }
    const std::vector<std::int16_t>& right() const { return right_; }
    // The first and last frame with a sample other than 0 on either side; -1 when all is silent.
    long FirstSound() const;
    long LastSound() const;
    // The largest |sample| on the left from frame `from` on.
    int Peak(std::size_t from = 0) const;
    // Sign changes on the left within [from, to).
    int ZeroCrossings(std::size_t from, std::size_t to) const;
    bool ChannelsEqual() const { return left_ == right_; }

private:
    std::vector<std::int16_t> left_, right_;
};

// Polls (the mixer runs on real time) until `done` holds; false when `seconds` pass first.
bool WaitUntil(const std::function<bool()>& done, double seconds = 10.0);
// Until the file holds at least `seconds` of output.
bool WaitForOutput(const std::filesystem::path& file, double seconds);

}  // namespace audio_test
