// The shipped clips, listened to by measurement: the format the mixer reads, sane levels, clean ends,
// seamless loops, a character that fits each name, and the generator reproducing them byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ClipMeasures.h"
#include "WavClip.h"
#include "platform/SoundTemplate.h"
#include "support/EngineHarness.h"
#include "support/GameProcess.h"

namespace audioclips {
namespace {

const std::filesystem::path kAudio = std::filesystem::path(RV_DEFAULT_ASSETS) / "Audio";
// Several tests use this rate for their windows and pitches instead of the clip's own, so their
// figures hold only while the format test passes.
constexpr int kRate = 22050;

// Every clip name of the sound table, with whether a row plays it as a loop.
std::map<std::string, bool> TableClips() {
    std::map<std::string, bool> clips;
    for (const rv::SoundTemplate& row : rv::SoundTemplate::All()) {
        // A name not seen before starts as false, and one looping row is enough to make it a loop.
        // A clip played both ways is therefore held to the seam test and not to the one-time test.
        for (const std::string& name : row.ClipNames()) clips[name] = clips[name] || row.IsLoop;
    }
    return clips;
}

// The clips that are not interface clicks.
bool IsClick(const std::string& name) {
    return name == "button" || name == "button2";
}

class ShippedAudio : public ::testing::Test {
protected:
    // Runs before each test, so every test reads the clips afresh. A file that cannot be read is
    // simply left out here; the failure comes from Clip when a test asks for that name.
    void SetUp() override {
        for (const auto& [name, loop] : TableClips()) {
            if (auto wav = WavClip::Read(kAudio / (name + ".wav"))) clips_.emplace(name, std::move(*wav));
        }
    }
    // The clip of `name`; fails the test when it is missing.
    const WavClip* Clip(const std::string& name) const {
        // The failure is not fatal, so callers must check for null and can go on to the next clip.
        // The pointer refers into clips_ and is good for the length of the test.
        const auto it = clips_.find(name);
        if (it == clips_.end()) {
            ADD_FAILURE() << "no readable clip Audio/" << name << ".wav";
            return nullptr;
        }
        return &it->second;
    }

private:
    std::map<std::string, WavClip> clips_;
};

TEST_F(ShippedAudio, EveryTableClipIsSixteenBitMonoPcmAt22050Hz) {
    for (const auto& [name, loop] : TableClips()) {
        SCOPED_TRACE(name);
        const WavClip* c = Clip(name);
        if (!c) continue;
        // Format tag 1 in a WAV header means uncompressed PCM.
        EXPECT_EQ(c->format, 1);
        EXPECT_EQ(c->channels, 1);
        EXPECT_EQ(c->rate, kRate);
        EXPECT_EQ(c->bits, 16);
        EXPECT_GT(c->samples.size(), 0u);
    }
}

// Peaks near -3 dBFS (clicks lower), never at full scale.
TEST_F(ShippedAudio, PeaksSitInASaneRangeWithoutClipping) {
    for (const auto& [name, loop] : TableClips()) {
        SCOPED_TRACE(name);
        const WavClip* c = Clip(name);
        if (!c) continue;
        const double peak = PeakDb(c->samples);
        // As amplitudes, -2 dB is about 0.79 of full scale, -10 dB about 0.32 and -14 dB about
        // 0.2.
        EXPECT_LE(peak, -2.0);
        EXPECT_GE(peak, IsClick(name) ? -14.0 : -10.0);
        const auto clipped = std::count_if(c->samples.begin(), c->samples.end(),
                                           [](double v) { return std::abs(v) >= 32767.0 / 32768.0; });
        EXPECT_EQ(clipped, 0);
    }
}

// Sustained clips are held to the same short-term loudness as struck ones; the clicks sit below it.
TEST_F(ShippedAudio, LoudnessIsConsistentAndClicksAreQuieter) {
    std::vector<double> effects;
    for (const auto& [name, loop] : TableClips()) {
        SCOPED_TRACE(name);
        const WavClip* c = Clip(name);
        if (!c) continue;
        const double loudness = ShortTermLoudnessDb(c->samples, c->rate);
        EXPECT_LE(loudness, -9.0);
        EXPECT_GE(loudness, IsClick(name) ? -30.0 : -26.0);
        if (!IsClick(name)) effects.push_back(loudness);
    }
    ASSERT_FALSE(effects.empty());
    std::sort(effects.begin(), effects.end());
    // The median keeps one very loud or very quiet effect from moving the limit for the clicks. If
    // it is -15 dB, a click may reach -18 dB at most. The clicks were kept out of `effects`, so
    // they do not pull down the level they are compared with.
    const double typical = effects[effects.size() / 2];
    for (const std::string name : {"button", "button2"}) {
        const WavClip* c = Clip(name);
        if (c) {
            EXPECT_LE(ShortTermLoudnessDb(c->samples, c->rate), typical - 3.0) << name;
        }
    }
}

// A one-time clip starts and ends at silence and fades over its first and last milliseconds.
TEST_F(ShippedAudio, OneTimeClipsStartAndEndWithoutAClick) {
    for (const auto& [name, loop] : TableClips()) {
        if (loop) continue;
        SCOPED_TRACE(name);
        const WavClip* c = Clip(name);
        // 200 samples are enough to hold the 110-sample tail measured below, so the iterators stay
        // inside the clip.
        if (!c || c->samples.size() < 200) continue;
        const auto& s = c->samples;
        // Back from decibels to an amplitude, so the limits follow the clip's own level: a peak of
        // -3 dB is about 0.71, and the edges may then reach about 0.35.
        const double peak = std::pow(10.0, PeakDb(s) / 20.0);
        EXPECT_LE(std::abs(s.front()), 0.002);
        EXPECT_LE(std::abs(s.back()), 0.002);
        // At 22050 Hz the integer division gives 22 samples for the head and 110 for the tail.
        const auto head = static_cast<std::ptrdiff_t>(kRate / 1000);      // 1 ms
        const auto tail = static_cast<std::ptrdiff_t>(5 * kRate / 1000);  // 5 ms
        const auto largest = [](auto from, auto to) {
            double m = 0.0;
            for (auto it = from; it != to; ++it) m = std::max(m, std::abs(*it));
            return m;
        };
        EXPECT_LE(largest(s.begin(), s.begin() + head), 0.5 * peak) << "starts too hard";
        EXPECT_LE(largest(s.end() - tail, s.end()), 0.5 * peak) << "ends too hard";
    }
}

// A loop's last sample leads into its first like any two neighbours, at the same level.
TEST_F(ShippedAudio, LoopsAreSeamless) {
    int loops = 0;
    for (const auto& [name, loop] : TableClips()) {
        if (!loop) continue;
        ++loops;
        SCOPED_TRACE(name);
        const WavClip* c = Clip(name);
        // 4410 samples are 200 ms, room for separate 50 ms windows at the start and the end.
        if (!c || c->samples.size() < 4410) continue;
        const auto& s = c->samples;
        // The jump from the last sample to the first may be as large as the clip's own 99%
        // quantile of steps. The floor of 1e-3 keeps a very quiet or flat clip from setting a
        // limit near zero.
        EXPECT_LE(std::abs(s.front() - s.back()), std::max(StepQuantile(s, 0.99), 1e-3));
        // The step across the seam continues the slope of the samples before it.
        const double bend = std::abs(s[0] - 2.0 * s[s.size() - 1] + s[s.size() - 2]);
        std::vector<double> slopes(s.size() - 1);
        for (std::size_t i = 1; i < s.size(); ++i) slopes[i - 1] = s[i] - s[i - 1];
        // StepQuantile of the slopes measures how much the slope changes from one sample to the
        // next, the same quantity as `bend`.
        EXPECT_LE(bend, std::max(StepQuantile(slopes, 0.99), 1e-3));
        const std::size_t window = kRate / 20;
        // Levels below -60 dB are raised to it, so ends at -90 and -70 dB count as equal.
        const double first = std::max(RmsDb(s, 0, window), -60.0);
        const double last = std::max(RmsDb(s, s.size() - window, window), -60.0);
        EXPECT_NEAR(first, last, 2.0) << "level jumps at the seam";
    }
    // Without this, a table with no looping row would pass with nothing checked.
    EXPECT_GT(loops, 0);
}

TEST_F(ShippedAudio, BackgroundTrackIsAGentleLoopOfTwentyToThirtySeconds) {
    const WavClip* c = Clip("BG");
    ASSERT_TRUE(c);
    EXPECT_GE(c->seconds(), 20.0);
    EXPECT_LE(c->seconds(), 30.0);
    // Gentle: no second of it much louder than the rest, and never silent.
    const std::size_t second = static_cast<std::size_t>(kRate);
    std::vector<double> levels;
    // Whole seconds only: a track of 20.5 s gives 20 levels, and the last half second is not
    // judged.
    for (std::size_t at = 0; at + second <= c->samples.size(); at += second)
        levels.push_back(RmsDb(c->samples, at, second));
    const auto [quietest, loudest] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LE(*loudest - *quietest, 6.0);
    EXPECT_GE(*quietest, -30.0);
    // Mostly pitched music, not noise.
    EXPECT_LT(Pitch(c->samples, 0, c->samples.size(), kRate).aperiodicity, 0.5);
}

// What each clip must sound like, in measurable terms.
enum class Contour { Any, Rising, Falling };
// Tonal asks for a median aperiodicity below 0.2. Noisy asks for one above 0.4 and also for many
// zero crossings. Any skips both checks.
enum class Texture { Any, Tonal, Noisy };

// `sound` only labels failures; the checks come from the other fields. maxSeconds is an upper
// limit, and no lower one is tested.
struct Character {
    const char* name;
    const char* sound;
    double maxSeconds;
    Contour contour;
    Texture texture;
};

// The test walks this list and not the sound table, so a clip added to the table gets no character
// check until it has a row here. The reverse is checked: a name that is not in the table ends the
// test.
const Character kCharacters[] = {
    {"button", "a soft short click", 0.15, Contour::Any, Texture::Any},
    {"button2", "a soft short click", 0.15, Contour::Any, Texture::Any},
    {"win", "a rising jingle", 1.5, Contour::Rising, Texture::Tonal},
    {"fail", "a falling wah-wah", 1.5, Contour::Falling, Texture::Tonal},
    {"erase", "a scratchy rub", 1.0, Contour::Any, Texture::Noisy},
    {"gold", "a coin ding", 0.8, Contour::Any, Texture::Tonal},
    {"goldfly", "a light sparkle, repeated", 0.3, Contour::Any, Texture::Any},
    {"correct", "a two-note chime", 0.6, Contour::Rising, Texture::Tonal},
    {"MC_think", "a hummed hmm", 1.0, Contour::Any, Texture::Tonal},
    {"MC_yeah", "a cheerful yay", 0.6, Contour::Rising, Texture::Tonal},
    {"MC_surprise", "a rising huh", 0.6, Contour::Rising, Texture::Tonal},
    {"cat", "a meow", 1.0, Contour::Any, Texture::Tonal},
    {"scan2", "a rising beep", 0.6, Contour::Rising, Texture::Tonal},
    {"falldown", "a falling whistle", 1.2, Contour::Falling, Texture::Any},
    {"sand", "pouring sand", 1.0, Contour::Any, Texture::Noisy},
    {"shower", "running water", 2.0, Contour::Any, Texture::Noisy},
};

TEST_F(ShippedAudio, EachClipHasTheCharacterOfItsName) {
    const auto table = TableClips();
    for (const Character& want : kCharacters) {
        SCOPED_TRACE(std::string(want.name) + ": " + want.sound);
        ASSERT_TRUE(table.count(want.name)) << "not a clip of the sound table";
        const WavClip* c = Clip(want.name);
        if (!c) continue;
        const auto& s = c->samples;
        EXPECT_LE(c->seconds(), want.maxSeconds);
        // The contour compares the first third with the last and ignores the middle. Pitch needs
        // 1024 samples for a frame, and 275 more after it at the clip's end, so a clip with a
        // contour must last about 0.18 s or the last third has no pitch.
        const std::size_t third = s.size() / 3;
        if (want.contour != Contour::Any) {
            const double early = Pitch(s, 0, third, kRate).hz;
            const double late = Pitch(s, 2 * third, s.size(), kRate).hz;
            // Pitch gives 0 when it finds none. Without these two checks an early 0 would pass as
            // rising and a late 0 as falling.
            EXPECT_GT(early, 0.0) << "no pitch in the first third";
            EXPECT_GT(late, 0.0) << "no pitch in the last third";
            if (want.contour == Contour::Rising) {
                // The pitch must move by a tenth to count: from 400 Hz, a rising clip must end
                // above 440 Hz and a falling one below about 364 Hz.
                EXPECT_GT(late, early * 1.1) << early << " Hz -> " << late << " Hz";
            } else {
                EXPECT_LT(late, early / 1.1) << early << " Hz -> " << late << " Hz";
            }
        }
        const PitchSummary whole = Pitch(s, 0, s.size(), kRate);
        if (want.texture == Texture::Tonal) {
            EXPECT_LT(whole.aperiodicity, 0.2);
        } else if (want.texture == Texture::Noisy) {
            EXPECT_GT(whole.aperiodicity, 0.4);
            // A pure tone crosses zero twice per cycle, so 1500 crossings per second is what a 750
            // Hz tone gives. This keeps a low rumble from passing as a hiss.
            EXPECT_GT(ZeroCrossingsPerSecond(s, 0, s.size(), kRate), 1500.0);
        }
    }
}

// Binary mode stops line-end translation from changing the data. A file that cannot be opened
// gives an empty string, not an error.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The generator makes exactly the shipped files, the same on every run.
TEST(SoundGenerator, ReproducesTheShippedClipsByteForByte) {
    const auto tool = testing_support::ToolPath("GenerateSounds");
    ASSERT_TRUE(std::filesystem::exists(tool)) << "build the GenerateSounds tool: " << tool;
    testing_support::TempDir first;
    testing_support::TempDir second;
    // Each run is compared with the shipped files, so two passing runs also match each other.
    for (const auto* dir : {&first, &second}) {
        // The test does not create this folder. The generator has to, or directory_iterator below
        // throws.
        const auto out = dir->path() / "Audio";
        const auto r = testing_support::RunProgram(tool, {out.string()}, dir->path());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        std::size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(out)) {
            ++files;
            const std::string name = entry.path().stem().string();
            EXPECT_TRUE(TableClips().count(name)) << "not a clip of the table: " << entry.path();
        }
        // With the name check above, the count rules out extra files, including one that shares a
        // clip's stem under another extension.
        EXPECT_EQ(files, TableClips().size());
        for (const auto& [name, loop] : TableClips()) {
            const std::string made = Bytes(out / (name + ".wav"));
            // Bytes gives an empty string for a missing file, so without this check a clip absent
            // on both sides would compare as equal.
            EXPECT_FALSE(made.empty()) << name;
            // Compared inside EXPECT_TRUE so that a mismatch prints the clip's name and not two
            // whole files of binary data.
            EXPECT_TRUE(made == Bytes(kAudio / (name + ".wav"))) << name << " differs from the shipped clip";
        }
    }
}

}  // namespace
}  // namespace audioclips
