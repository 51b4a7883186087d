// The clips in the game's assets: one for every name of the sound table, in a format the mixer reads,
// each its own sound, and the looping ones joining end to start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "platform/SoundTemplate.h"

namespace rv {
namespace {

const std::filesystem::path kAssets = RV_DEFAULT_ASSETS;

// What ReadWav found in a file. The samples stay empty unless the data is 16-bit, and the length
// then comes out as 0.
struct Wav {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;  // first channel
    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
};

// Reads a little-endian number of up to four bytes: 0x44 0xAC gives 0xAC44, which is 44100. The
// cast to unsigned char keeps bytes above 0x7F from being sign-extended over the higher bits. The
// caller must make sure that the bytes lie within b.
std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

// The RIFF chunks "fmt " and "data" of a WAV file; nothing when it is not one.
std::optional<Wav> ReadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
    Wav w;
    bool haveFormat = false;
    // Walks from chunk to chunk behind the 12-byte file header, as long as a whole 8-byte chunk
    // header, id and size, is left.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::size_t size = Le(b, at + 4, 4);
        const std::size_t body = at + 8;
        // A chunk that claims more bytes than the file has makes the whole file unreadable, which
        // also keeps the reads below inside b.
        if (body + size > b.size()) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            w.format = static_cast<int>(Le(b, body, 2));
            w.channels = static_cast<int>(Le(b, body + 2, 2));
            w.rate = static_cast<int>(Le(b, body + 4, 4));
            w.bits = static_cast<int>(Le(b, body + 14, 2));
            haveFormat = true;
        } else if (id == "data" && haveFormat && w.bits == 16 && w.channels > 0) {
            // One frame holds a 2-byte sample for each channel, so stereo advances by 4 bytes and
            // only the first sample of each frame is kept. An incomplete frame at the end is
            // dropped.
            const std::size_t frame = 2 * static_cast<std::size_t>(w.channels);
            for (std::size_t p = body; p + frame <= body + size; p += frame)
                w.samples.push_back(static_cast<std::int16_t>(Le(b, p, 2)));
        }
        // RIFF chunks are padded to an even length: a chunk of 5 bytes is followed by one filler
        // byte, so the next begins 6 bytes on.
        at = body + size + (size & 1);
    }
    // Only a missing format is an error here; a file without sample data still returns a Wav, with
    // no samples.
    if (!haveFormat) return std::nullopt;
    return w;
}

// Every clip name of the table, with whether its row loops.
std::map<std::string, bool> TableClips() {
    std::map<std::string, bool> clips;
    for (const SoundTemplate& row : SoundTemplate::All()) {
        // Several rows may share a clip, and one looping row is enough to mark it; the order of
        // the rows does not matter.
        for (const std::string& name : row.ClipNames()) clips[name] = clips[name] || row.IsLoop;
    }
    return clips;
}

TEST(ShippedClips, EveryClipNameOfTheTableHasAFile) {
    const engine::AssetDatabase db(kAssets);
    for (const auto& [name, loop] : TableClips()) {
        EXPECT_FALSE(name.empty());
        // Either file type will do here, while the tests that read samples need the .wav.
        EXPECT_TRUE(db.Resolve("Audio/" + name, {".wav", ".ogg"})) << "no clip for '" << name << "'";
    }
}

TEST(ShippedClips, AreShortSixteenBitPcmAndEachItsOwnSound) {
    // Keyed by the samples themselves, so that two clips with identical sound collide whatever
    // they are called.
    std::map<std::vector<std::int16_t>, std::string> seen;
    for (const auto& [name, loop] : TableClips()) {
        const auto file = kAssets / "Audio" / (name + ".wav");
        if (!std::filesystem::exists(file)) continue;  // an .ogg clip; decoding is checked below
        const auto wav = ReadWav(file);
        ASSERT_TRUE(wav) << name << " is not a WAV file";
        // Format 1 in a WAV header is plain PCM.
        EXPECT_EQ(wav->format, 1) << name;
        EXPECT_EQ(wav->bits, 16) << name;
        EXPECT_TRUE(wav->rate == 22050 || wav->rate == 44100) << name << ": " << wav->rate << " Hz";
        EXPECT_GT(wav->seconds(), 0.05) << name;
        EXPECT_LE(wav->seconds(), name == "BG" ? 30.0 : 3.0) << name;
        // At least one sample must pass 1000, about 3 percent of the 16-bit peak of 32767, so
        // faint noise alone does not count as sound.
        const bool audible = std::any_of(wav->samples.begin(), wav->samples.end(),
                                         [](std::int16_t s) { return std::abs(s) > 1000; });
        EXPECT_TRUE(audible) << name << " is silent";
        // When the samples are already in the map, nothing is inserted and the iterator points at
        // the earlier clip, whose name goes into the message.
        const auto [it, fresh] = seen.emplace(wav->samples, name);
        EXPECT_TRUE(fresh) << name << " sounds the same as " << it->second;
    }
}

// A loop's last sample leads into its first no more steeply than its samples lead into each other.
TEST(ShippedClips, LoopsJoinTheirEndToTheirStart) {
    for (const auto& [name, loop] : TableClips()) {
        if (!loop) continue;
        const auto wav = ReadWav(kAssets / "Audio" / (name + ".wav"));
        // Also guards the front and back calls below, which need a sample to be there.
        ASSERT_TRUE(wav && wav->samples.size() > 2) << name;
        const auto& s = wav->samples;
        int steepest = 0;
        // The clip's own largest step is the yardstick. For samples 0, 300, 500, 200 it is 300,
        // and the jump from the last back to the first is 200, so that loop would pass.
        for (std::size_t i = 1; i < s.size(); ++i) steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), steepest) << name;
        if (name == "BG") {
            EXPECT_GE(wav->seconds(), 15.0);
            EXPECT_LE(wav->seconds(), 30.0);
        }
    }
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the test that needs a running engine
// gets a suite name of its own.
class ShippedClipsPlay : public sound_testing::SoundFixture {};

TEST_F(ShippedClipsPlay, EveryClipDecodesForTheMixer) {
    // Points the running engine at the game's real assets, so that the clips come from there and
    // not from files written by the fixture.
    harness->engine().assets().SetRoot(kAssets);
    for (const auto& [name, loop] : TableClips()) {
        auto clip = Clip(name);
        ASSERT_TRUE(clip) << name;
        const engine::AudioVoice voice = Audio().PlayEffect(clip, 0.0f, false);
        EXPECT_TRUE(voice) << name;
        EXPECT_FALSE(clip->broken()) << name;
        EXPECT_GT(clip->length(), 0.0f) << name;
        // Stopped before the next clip, so that voices do not pile up over the length of the
        // table.
        Audio().Stop(voice);
    }
    auto bg = Clip("BG");
    ASSERT_TRUE(bg);
    EXPECT_TRUE(Audio().PlayMusic(bg, true, 0.0f));
}

}  // namespace
}  // namespace rv
