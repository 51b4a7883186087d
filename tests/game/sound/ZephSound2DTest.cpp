// The sound service: its stored mute switches, effect ids, delays, and the background track, on the
// real preference store and the real audio module.
#include "platform/ZephSound2D.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "SoundFixture.h"
#include "engine/audio/AudioOptions.h"
#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"

namespace rv {
namespace {

using engine::PrefType;

class ZephSound2DTest : public sound_testing::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        WriteClip("tone");
    }
};

// Ties a preference key to the getter and setter that work on it, so that the same checks can run
// over both switches.
struct MuteSwitch {
    const char* key;
    std::function<bool()> get;
    std::function<void(bool)> set;
};

const std::vector<MuteSwitch> kSwitches = {
    {"isSound2DMuteSoundEffect", ZephSound2D::MuteSoundEffect, ZephSound2D::SetMuteSoundEffect},
    {"isSound2DMuteBackground", ZephSound2D::MuteBackground, ZephSound2D::SetMuteBackground},
};

TEST_F(ZephSound2DTest, MuteSwitchesAreStoredAsIntegersAndKeptAcrossRuns) {
    for (const MuteSwitch& s : kSwitches) {
        SCOPED_TRACE(s.key);
        Start();
        EXPECT_FALSE(s.get()) << "off by default";
        // The getter above has already run, so this also shows that reading the default does not
        // store it.
        EXPECT_FALSE(Stored(s.key)) << "nothing written until set";
        s.set(true);
        // Has to stop the test on failure, because the next lines dereference the stored entry.
        ASSERT_TRUE(Stored(s.key));
        EXPECT_EQ(Stored(s.key)->type, PrefType::Int);
        EXPECT_EQ(Stored(s.key)->i, 1);
        EXPECT_TRUE(s.get());
        // Reopening the store before the new run makes the value come from what was saved and not
        // from what the old store object still held.
        ReopenStore();
        Start();
        EXPECT_TRUE(s.get()) << "read again after a restart";
        s.set(false);
        EXPECT_EQ(Stored(s.key)->i, 0);
        Start();
        EXPECT_FALSE(s.get());
    }
}

TEST_F(ZephSound2DTest, OnlyAStoredOneMutes) {
    struct Case {
        int stored;
        bool muted;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        for (const MuteSwitch& s : kSwitches) {
            // Writes past the setter, which could only store 0 or 1, and then starts a run that
            // has to make sense of the number. Only exactly 1 mutes; 2 and -1 count as off.
            store().SetInt(s.key, c.stored);
            Start();
            EXPECT_EQ(s.get(), c.muted) << s.key << " = " << c.stored;
        }
    }
}

TEST_F(ZephSound2DTest, MuteReadsItsStoredSwitchAndNeverWritesIt) {
    EXPECT_FALSE(ZephSound2D::Mute());
    // Both specific switches are on here and Mute still answers false, so it is a third, separate
    // switch and not a summary of the other two.
    ZephSound2D::SetMuteSoundEffect(true);
    ZephSound2D::SetMuteBackground(true);
    EXPECT_FALSE(ZephSound2D::Mute());
    EXPECT_FALSE(Stored("isSound2DMute"));
    // No new run is started between this write and the next check, so Mute has to look at the
    // store when it is called. The earlier false must not be remembered.
    store().SetInt("isSound2DMute", 1);
    EXPECT_TRUE(ZephSound2D::Mute());
    store().SetInt("isSound2DMute", 3);
    EXPECT_FALSE(ZephSound2D::Mute());
}

TEST_F(ZephSound2DTest, EffectIdsCountUpAndAreNeverReused) {
    const int a = ZephSound2D::PlayEffect(Clip("tone"), false, 1.0f);
    const int b = ZephSound2D::PlayEffect(Clip("tone"), true, 0.5f);
    ASSERT_GE(a, 0);
    EXPECT_GT(b, a);
    ZephSound2D::StopEffect(b);
    EXPECT_FALSE(ZephSound2D::IsPlayEffect(b));
    EXPECT_TRUE(ZephSound2D::IsPlayEffect(a));
    Step();
    const int c = ZephSound2D::PlayEffect(Clip("tone"), false, 1.0f);
    EXPECT_GT(c, b) << "a stopped effect's id is not given out again";
    // Three effects were started and b was stopped, which leaves a and c on a channel.
    EXPECT_EQ(Audio().busyEffectChannels(), 2);
}

TEST_F(ZephSound2DTest, NothingPlaysWithoutAClipOrWhileEffectsAreMuted) {
    EXPECT_EQ(ZephSound2D::PlayEffect(nullptr, false, 1.0f), -1);
    EXPECT_FALSE(ZephSound2D::PlayEffectOneShot(nullptr, 1.0f));
    ZephSound2D::SetMuteSoundEffect(true);
    EXPECT_EQ(ZephSound2D::PlayEffect(Clip("tone"), false, 1.0f), -1);
    // The delayed form has to be refused at the call as well, and not only when its delay runs
    // out.
    EXPECT_EQ(ZephSound2D::PlayEffect(Clip("tone"), false, 1.0f, 0.5f), -1);
    EXPECT_FALSE(ZephSound2D::PlayEffectOneShot(Clip("tone"), 1.0f));
    // Steps on so that a delayed effect wrongly left waiting could start and show up in the
    // channel count.
    Step(40);
    EXPECT_EQ(Audio().busyEffectChannels(), 0);
    ZephSound2D::SetMuteSoundEffect(false);
    EXPECT_GE(ZephSound2D::PlayEffect(Clip("tone"), false, 1.0f), 0);
    EXPECT_TRUE(ZephSound2D::PlayEffectOneShot(Clip("tone"), 1.0f));
    // Counts just the two sounds started after unmuting. Those refused while muted are not made up
    // for later.
    EXPECT_EQ(Audio().busyEffectChannels(), 2);
}

TEST_F(ZephSound2DTest, ADelayedEffectStartsAfterItsGameSeconds) {
    const int id = ZephSound2D::PlayEffect(Clip("tone"), false, 1.0f, 0.5f);
    ASSERT_GE(id, 0);
    EXPECT_TRUE(ZephSound2D::IsPlayEffect(id)) << "waiting counts as playing";
    // The two steps end on either side of the 0.5 second delay: 0.45 is still short of it, and
    // 0.45 + 0.1 = 0.55 is past it. The margins of 0.05 keep the rounding to whole frames from
    // deciding the result.
    harness->StepSeconds(0.45);
    EXPECT_EQ(Audio().busyEffectChannels(), 0);
    harness->StepSeconds(0.1);
    EXPECT_EQ(Audio().busyEffectChannels(), 1);
    EXPECT_TRUE(ZephSound2D::IsPlayEffect(id));
}

TEST_F(ZephSound2DTest, APausedDelayWaitsUntilResumed) {
    const int id = ZephSound2D::PlayEffect(Clip("tone"), false, 1.0f, 0.2f);
    // Paused before a single frame has passed, so the full 0.2 seconds are still to run when the
    // effect is resumed.
    ZephSound2D::PauseEffect(id);
    EXPECT_FALSE(ZephSound2D::IsPlayEffect(id));
    // Longer than the whole delay: a countdown that ignored the pause would have started the sound
    // by now. After the resume, 0.25 seconds are enough to cover the 0.2 that remained.
    harness->StepSeconds(0.5);
    EXPECT_EQ(Audio().busyEffectChannels(), 0);
    ZephSound2D::ResumeEffect(id);
    harness->StepSeconds(0.25);
    EXPECT_EQ(Audio().busyEffectChannels(), 1);
    // The same id is now paused in its second phase, as a sounding channel and not as a waiting
    // delay. Callers need not know which phase an effect is in.
    ZephSound2D::PauseEffect(id);
    EXPECT_FALSE(ZephSound2D::IsPlayEffect(id));
    ZephSound2D::ResumeEffect(id);
    EXPECT_TRUE(ZephSound2D::IsPlayEffect(id));
}

TEST_F(ZephSound2DTest, StopAllEffectStopsPlayingAndWaitingEffects) {
    const int playing = ZephSound2D::PlayEffect(Clip("tone"), true, 1.0f);
    const int waiting = ZephSound2D::PlayEffect(Clip("tone"), false, 1.0f, 0.2f);
    // A one-shot returns no id, so whether it was stopped can only be seen in the channel count at
    // the end.
    ASSERT_TRUE(ZephSound2D::PlayEffectOneShot(Clip("tone"), 1.0f));
    ZephSound2D::StopAllEffect();
    EXPECT_FALSE(ZephSound2D::IsPlayEffect(playing));
    EXPECT_FALSE(ZephSound2D::IsPlayEffect(waiting));
    // Passes the 0.2 second delay of the waiting effect, which would take a channel now if it had
    // only been hidden and not dropped.
    harness->StepSeconds(0.5);
    EXPECT_EQ(Audio().busyEffectChannels(), 0);
}

TEST_F(ZephSound2DTest, BackgroundMusicStartsOnceForTheSameTrack) {
    WriteClip("other", 5.0, 660.0);
    EXPECT_TRUE(ZephSound2D::PlayBackgroundMusic("tone", 0.8f));
    auto bg = ZephSound2D::BgAudioSource();
    ASSERT_TRUE(bg.clip);
    EXPECT_EQ(bg.clip->name(), "Audio/tone");
    EXPECT_FLOAT_EQ(bg.volume, 0.8f);
    EXPECT_TRUE(bg.isPlaying);
    // The refused call changes nothing at all: the volume of 0.3 is ignored and the track keeps
    // its 0.8.
    EXPECT_FALSE(ZephSound2D::PlayBackgroundMusic("tone", 0.3f)) << "the same track goes on";
    EXPECT_FLOAT_EQ(ZephSound2D::BgAudioSource().volume, 0.8f);
    EXPECT_TRUE(ZephSound2D::PlayBackgroundMusic("other", 1.0f));
    EXPECT_EQ(ZephSound2D::BgAudioSource().clip->name(), "Audio/other");
    // Only the current track is compared, so one that played earlier can be started again.
    EXPECT_TRUE(ZephSound2D::PlayBackgroundMusic("tone", 1.0f)) << "back to the first track";
}

TEST_F(ZephSound2DTest, AMissingBackgroundClipIsOnlyLogged) {
    ASSERT_TRUE(ZephSound2D::PlayBackgroundMusic("tone", 1.0f));
    // Drops what setting up and starting the first track may have logged, so that the count below
    // belongs to the missing clip alone.
    log.Clear();
    EXPECT_FALSE(ZephSound2D::PlayBackgroundMusic("nothing", 1.0f));
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_NE(log.entries().at(0).message.find("Audio/nothing"), std::string::npos);
    const auto bg = ZephSound2D::BgAudioSource();
    EXPECT_EQ(bg.clip->name(), "Audio/tone");
    EXPECT_TRUE(bg.isPlaying);
}

// What the mixer writes through the disk driver: signed 16-bit stereo at 44100 Hz.
class DiskOutput {
public:
    explicit DiskOutput(std::filesystem::path file) : file_(std::move(file)) {}

    std::uintmax_t size() const {
        // The error code form does not throw. A file that does not exist yet counts as empty,
        // which lets WaitFor begin before the first write; the size returned along with an error
        // is not usable.
        std::error_code ec;
        const auto n = std::filesystem::file_size(file_, ec);
        return ec ? 0 : n;
    }
    // Waits (up to a generous bound) until the mixer has written `more` bytes past `from`.
    bool WaitFor(std::uintmax_t from, std::uintmax_t more) const {
        // The mixer writes in real time, not in stepped frames, so this has to sleep and look
        // again. The steady clock keeps the limit right when the system time is changed.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (size() < from + more) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // The loudest sample among the bytes [from, to).
    int Peak(std::uintmax_t from, std::uintmax_t to) const {
        std::ifstream in(file_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from));
        int peak = 0;
        // Samples are two bytes wide, so `from` has to be even or the halves of neighbouring
        // samples would be paired. An odd byte at the end is left out, and a file that ends early
        // gives the peak found so far.
        for (std::uintmax_t at = from; at + 2 <= to; at += 2) {
            unsigned char b[2];
            if (!in.read(reinterpret_cast<char*>(b), 2)) break;
            // The low byte comes first. The bytes 00 80 make 0x8000, which as a signed 16-bit
            // value is -32768; widening to int before abs gives room for the result 32768.
            peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(b[0] | (b[1] << 8)))));
        }
        return peak;
    }

private:
    std::filesystem::path file_;
};

class BackgroundOnDisk : public sound_testing::SoundFixture {
protected:
    static constexpr std::uintmax_t kChunk = 1024 * 4;  // one mixed chunk: 1024 stereo frames

    void SetUp() override {
        SoundFixture::SetUp();
        WriteClip("tone", 20.0, 440.0);
        engine::AudioOptions options;
        options.driver = "disk";
        options.diskFile = data.path() / "out.raw";
        harness->engine().AddModule(std::make_unique<engine::AudioModule>(harness->engine(), options));
        output = std::make_unique<DiskOutput>(options.diskFile);
    }
    // The loudest sample of a stretch mixed from now on, once buffers mixed earlier are out.
    int NextPeak() {
        // Skips four chunks that may hold sound mixed before the latest change, then measures the
        // next four. With 40960 bytes written, it starts at 57344 and waits until the file reaches
        // 73728.
        const auto from = output->size() + 4 * kChunk;
        // ASSERT_TRUE would not compile here, as it returns without a value and this method
        // returns an int.
        EXPECT_TRUE(output->WaitFor(from, 4 * kChunk)) << "the mixer stopped writing";
        return output->Peak(from, from + 4 * kChunk);
    }

    std::unique_ptr<DiskOutput> output;
};

TEST_F(BackgroundOnDisk, MutingTheBackgroundSilencesThePlayingTrackAtOnce) {
    ASSERT_TRUE(ZephSound2D::PlayBackgroundMusic("tone", 1.0f));
    // The tone is written at half of full scale, a peak of about 16384, so 8000 is well below it
    // and still far from silence.
    EXPECT_GT(NextPeak(), 8000);
    ZephSound2D::SetMuteBackground(true);
    EXPECT_EQ(NextPeak(), 0);
    EXPECT_TRUE(ZephSound2D::BgAudioSource().mute);
    ZephSound2D::SetMuteBackground(false);
    // The track is not started again: muting only silenced it, and it must be heard once the
    // switch is off.
    EXPECT_GT(NextPeak(), 8000);
}

TEST_F(BackgroundOnDisk, ATrackStartedWhileMutedIsSilentUntilUnmuted) {
    ZephSound2D::SetMuteBackground(true);
    Start();  // a later run reads the stored switch
    engine::AudioOptions options;
    options.driver = "disk";
    options.diskFile = data.path() / "second.raw";
    harness->engine().AddModule(std::make_unique<engine::AudioModule>(harness->engine(), options));
    // The new module writes to a second file, so the reader has to be replaced as well; the old
    // one would go on looking at the first run's output.
    output = std::make_unique<DiskOutput>(options.diskFile);
    ASSERT_TRUE(ZephSound2D::PlayBackgroundMusic("tone", 1.0f));
    EXPECT_TRUE(ZephSound2D::BgAudioSource().isPlaying);
    // Looks from the first byte, without the stretch NextPeak skips, so that even a short burst at
    // the start would fail. Twelve chunks are 12288 frames, about 0.28 seconds.
    ASSERT_TRUE(output->WaitFor(0, 12 * kChunk));
    EXPECT_EQ(output->Peak(0, 12 * kChunk), 0);
    ZephSound2D::SetMuteBackground(false);
    EXPECT_GT(NextPeak(), 8000);
}

}  // namespace
}  // namespace rv
