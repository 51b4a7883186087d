/*
 * Loads a whole WAV file into memory and walks its RIFF chunks in file order, picking up the
 * format fields from one chunk and decoding 16-bit samples from another. The format has to come
 * before the sample data, because decoding needs its channel count and bit depth.
 */
#include "WavClip.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace audioclips {

namespace {

// The step through unsigned char keeps bytes of 0x80 and above from being sign-extended: 0x34 0x12
// gives 0x1234. The caller must ensure that at + bytes stays within b.
std::uint32_t LittleEndian(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]))
             << (8 * i);
    return v;
}

}  // namespace

std::optional<WavClip> WavClip::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
    WavClip w;
    bool haveFormat = false;
    bool haveData = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::size_t size = LittleEndian(b, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > b.size()) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            w.format = static_cast<int>(LittleEndian(b, body, 2));
            w.channels = static_cast<int>(LittleEndian(b, body + 2, 2));
            w.rate = static_cast<int>(LittleEndian(b, body + 4, 4));
            w.bits = static_cast<int>(LittleEndian(b, body + 14, 2));
            haveFormat = true;
        } else if (id == "data" && haveFormat && w.bits == 16 && w.channels > 0) {
            const std::size_t frame = 2 * static_cast<std::size_t>(w.channels);
            // Steps by whole frames but decodes just the first two bytes, which keeps channel one;
            // an incomplete last frame is dropped.
            for (std::size_t p = body; p + frame <= body + size; p += frame) {
                const auto raw = static_cast<std::int16_t>(LittleEndian(b, p, 2));
                w.samples.push_back(static_cast<double>(raw) / 32768.0);
            }
            haveData = true;
        }
        // RIFF pads odd-sized chunks to an even length, so a size of 5 moves 6 bytes past the
        // body.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) return std::nullopt;
    return w;
}

}  // namespace audioclips
