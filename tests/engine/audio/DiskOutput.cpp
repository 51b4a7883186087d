/*
 * Loads raw 16-bit stereo output into one vector per side and measures it, and offers polling
 * helpers for waiting until enough has been written. Silence is judged on both sides, peak and
 * zero crossings on the left only.
 */
#include "DiskOutput.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace audio_test {

DiskOutput::DiskOutput(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Four bytes make a frame, and an incomplete last one is dropped: 10 bytes give 2 frames. A
    // file that can't be opened gives none.
    const std::size_t frameCount = bytes.size() / 4;
    left_.resize(frameCount);
    right_.resize(frameCount);
    auto sample = [&](std::size_t at) {
        // Low byte first. Going through unsigned char stops a byte of 0x80 or more from
        // sign-extending over the other: 00 80 gives -32768.
        const auto lo = static_cast<unsigned char>(bytes[at]);
        const auto hi = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    };
    for (std::size_t i = 0; i < frameCount; ++i) {
        left_[i] = sample(i * 4);
        right_[i] = sample(i * 4 + 2);
    }
}

long DiskOutput::FirstSound() const {
    for (std::size_t i = 0; i < left_.size(); ++i) {
        if (left_[i] != 0 || right_[i] != 0) return static_cast<long>(i);
    }
    return -1;
}

long DiskOutput::LastSound() const {
    // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and
    // an empty recording is skipped.
    for (std::size_t i = left_.size(); i-- > 0;) {
        if (left_[i] != 0 || right_[i] != 0) return static_cast<long>(i);
    }
    return -1;
}

int DiskOutput::Peak(std::size_t from) const {
    int peak = 0;
    for (std::size_t i = from; i < left_.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(left_[i])));
    return peak;
}

int DiskOutput::ZeroCrossings(std::size_t from, std::size_t to) const {
    int n = 0;
    int last = 0;
    for (std::size_t i = from; i < to && i < left_.size(); ++i) {
        const int s = left_[i] > 0 ? 1 : (left_[i] < 0 ? -1 : 0);
        // Zeros don't count as a side: 5, 0, -3 is one crossing and 5, 0, 4 is none.
        if (s == 0) continue;
        if (last != 0 && s != last) ++n;
        last = s;
    }
    return n;
}

bool WaitUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tried before the deadline, so it runs at least once.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool WaitForOutput(const std::filesystem::path& file, double seconds) {
    const auto bytes = static_cast<std::uintmax_t>(seconds * DiskOutput::kBytesPerSecond);
    return WaitUntil([&] {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        // On an error file_size returns the largest value, which would pass the size test; a file
        // not there yet must count as not ready.
        return !ec && size >= bytes;
    });
}

}  // namespace audio_test
