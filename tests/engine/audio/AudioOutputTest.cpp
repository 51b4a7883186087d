// What reaches the output, read back from the "disk" driver's file. The mixer runs on its own thread
// in real time, so these tests wait (polling, a fraction of a second each) for output to be written.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AudioFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "support/EngineHarness.h"

namespace audio_test {
namespace {

constexpr int kRate = DiskOutput::kRate;
// How far the file can lag behind what has been mixed: the writer's stdio buffer plus the buffer
// being mixed and the one being written.
constexpr long kLagFrames = 2048 + 2 * 1024;

using AudioOutputTest = AudioFixture;

// Compares the written file with the generated samples one by one, which needs full volume, a
// single sound and a known starting frame.
TEST_F(AudioOutputTest, AnEffectReachesTheOutputSampleForSample) {
    StartDisk();
    auto clip = Clip("Audio/Beep");
    ASSERT_TRUE(clip);
    const engine::AudioVoice voice = audio->PlayEffect(clip, 1.0f, false);
    ASSERT_TRUE(voice);
    EXPECT_TRUE(audio->IsPlaying(voice));
    EXPECT_EQ(audio->driverName(), "disk");
    EXPECT_NEAR(clip->length(), 0.2f, 1e-6f);
    // Half a second of output covers the 0.2 s clip, the lag of the file and some silence, so the
    // end of the clip is certain to be in the file.
    ASSERT_TRUE(WaitForOutput(out, 0.5));
    EXPECT_TRUE(WaitUntil([&] { return !audio->IsPlaying(voice); })) << "a finished clip is not playing";
    // A finished voice still reports what it played, as long as no other sound has taken its
    // channel: 8820 frames at 44100 Hz are 0.2 s.
    EXPECT_NEAR(audio->PlayedSeconds(voice), 0.2, 1e-9);

    const DiskOutput o = Finish();
    const long first = o.FirstSound();
    // Has to be above 0, not just found, because the start is taken as one frame earlier.
    ASSERT_GT(first, 0);
    // The clip's first sample is 0, so the sound starts one frame before the first non-zero one.
    const auto start = static_cast<std::size_t>(first - 1);
    ASSERT_GE(o.frames(), start + beep.size());
    // Widening mono to stereo goes through floats, which may cost the lowest bit.
    for (std::size_t i = 0; i < beep.size(); ++i) {
        ASSERT_NEAR(o.left()[start + i], beep[i], 1) << "frame " << i;
        ASSERT_NEAR(o.right()[start + i], beep[i], 1) << "frame " << i;
    }
    // 0.2 s of 440 Hz is 88 whole cycles, so the wave would return to zero one sample after the
    // clip ends. The clip's own last sample is therefore non-zero and counts as sound.
    EXPECT_EQ(o.LastSound(), static_cast<long>(start + beep.size() - 1)) << "nothing after the clip";
}

TEST_F(AudioOutputTest, ALoopingEffectKeepsPlayingPastItsLength) {
    struct Case {
        bool loop;
        double wait;              // seconds of output to wait for
        double minSpan, maxSpan;  // seconds from the first to the last sound
    };
    // One pass runs from the clip's second sample to its last, 8818 frames or just under 0.2 s.
    // The looping case must sound for most of the 0.7 s waited for; its upper bound is only a
    // loose cap.
    const Case cases[] = {{false, 0.4, 0.19, 0.201}, {true, 0.7, 0.55, 10.0}};
    for (const Case& c : cases) {
        StartDisk();
        const engine::AudioVoice voice = audio->PlayEffect(Clip("Audio/Beep"), 1.0f, c.loop);
        ASSERT_TRUE(WaitForOutput(out, c.wait));
        // The voice has to be queried before Finish, which destroys the module and clears `audio`.
        if (c.loop) {
            EXPECT_TRUE(audio->IsPlaying(voice));
            // Twice the clip's length, so the count runs on across loops and is not a position
            // within the clip.
            EXPECT_GT(audio->PlayedSeconds(voice), 0.4);
        } else {
            EXPECT_TRUE(WaitUntil([&] { return !audio->IsPlaying(voice); }));
        }
        const DiskOutput o = Finish();
        // Checked before the casts below, where a negative frame would wrap round to a huge index.
        ASSERT_GE(o.FirstSound(), 0);
        const double span = static_cast<double>(o.LastSound() - o.FirstSound()) / kRate;
        EXPECT_GE(span, c.minSpan) << "loop " << c.loop;
        EXPECT_LE(span, c.maxSpan) << "loop " << c.loop;
        // 440 Hz all along: two crossings a cycle.
        const int crossings = o.ZeroCrossings(static_cast<std::size_t>(o.FirstSound()),
                                              static_cast<std::size_t>(o.LastSound()) + 1);
        // The clip holds whole cycles, so the wave joins up at each loop and the rate of crossings
        // stays the same across the seam.
        EXPECT_NEAR(crossings / span, 880.0, 20.0) << "loop " << c.loop;
    }
}

TEST_F(AudioOutputTest, AStoppedSourceGoesSilent) {
    StartDisk();
    engine::Object* obj = engine().world().CreateObject("Speaker");
    auto* source = obj->AddComponent<engine::AudioSource>();
    source->clip = Clip("Audio/Beep");
    source->loop = true;
    source->Play();
    ASSERT_TRUE(WaitForOutput(out, 0.4));
    ASSERT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    // A frame is two 16-bit samples, 4 bytes, so this is the number of frames written by the time
    // of the stop.
    const auto stoppedAt = static_cast<long>(std::filesystem::file_size(out) / 4);
    // The wait is for a total length of output, not for a further stretch, so the 0.3 s is added
    // to what the file already holds.
    ASSERT_TRUE(WaitForOutput(out, static_cast<double>(stoppedAt) / kRate + 0.3));

    const DiskOutput o = Finish();
    ASSERT_GE(o.FirstSound(), 0);
    // A quarter of a second is longer than the 0.2 s clip, so a single pass could not reach it.
    EXPECT_GT(o.LastSound() - o.FirstSound(), kRate / 4) << "it looped until stopped";
    EXPECT_LE(o.LastSound(), stoppedAt + kLagFrames) << "nothing sounds after the stop";
    // Of the extra 0.3 s, up to 4096 frames (about 0.09 s at 44100 Hz) may still hold sound mixed
    // before the stop, which leaves just over the 0.2 s asked for.
    EXPECT_GE(static_cast<long>(o.frames()) - o.LastSound(), kRate / 5) << "silence follows";
}

TEST_F(AudioOutputTest, VolumeAndMuteScaleTheSamples) {
    struct Case {
        float volume;
        bool mute;
        int peak;  // the clip's peak is 16384
    };
    // 0..1 becomes the mixer's 0..128, which scales each sample by n / 128.
    const Case cases[] = {{1.0f, false, 16384}, {0.25f, false, 4096}, {1.0f, true, 0}, {2.0f, false, 16384}};
    for (const Case& c : cases) {
        StartDisk();
        engine::Object* obj = engine().world().CreateObject("Speaker");
        auto* source = obj->AddComponent<engine::AudioSource>();
        source->clip = Clip("Audio/Beep");
        source->volume = c.volume;
        source->mute = c.mute;
        source->Play();
        EXPECT_TRUE(source->isPlaying()) << "muted sounds play on";
        // Long enough for the 0.2 s clip and the file's lag, so the peak is taken over the whole
        // clip.
        ASSERT_TRUE(WaitForOutput(out, 0.35));
        const DiskOutput o = Finish();
        EXPECT_NEAR(o.Peak(), c.peak, 2) << "volume " << c.volume << " mute " << c.mute;
    }
}

TEST_F(AudioOutputTest, VolumeChangesReachASoundAlreadyPlaying) {
    StartDisk();
    engine::Object* obj = engine().world().CreateObject("Speaker");
    auto* source = obj->AddComponent<engine::AudioSource>();
    // The 2 s clip is still sounding when the test ends, so the silence measured below comes from
    // the mute and not from the clip running out.
    source->clip = Clip("Audio/Hum");
    source->Play();
    ASSERT_TRUE(WaitForOutput(out, 0.3));
    source->mute = true;
    // Setting the field does not call the mixer; the step gives the source a frame in which to
    // pass the change on. The file is measured after it, once the change is due.
    harness->Step();
    const auto mutedAt = static_cast<long>(std::filesystem::file_size(out) / 4);
    ASSERT_TRUE(WaitForOutput(out, static_cast<double>(mutedAt) / kRate + 0.3));
    EXPECT_TRUE(source->isPlaying());
    const DiskOutput o = Finish();
    ASSERT_GE(o.FirstSound(), 0);
    // Hum is at a quarter of full scale, 32768 / 4 = 8192, so the part before the mute went out
    // unscaled.
    EXPECT_NEAR(o.Peak(static_cast<std::size_t>(o.FirstSound())), 8192, 2);
    EXPECT_LE(o.LastSound(), mutedAt + kLagFrames);
}

// Runs the same clip once and looped, since music has its own calls for playing, stopping and
// asking what is playing.
TEST_F(AudioOutputTest, MusicPlaysOnItsOwnStream) {
    for (const bool loop : {false, true}) {
        StartDisk();
        auto clip = Clip("Audio/Beep");
        ASSERT_TRUE(audio->PlayMusic(clip, loop, 0.5f));
        EXPECT_TRUE(audio->isMusicPlaying());
        EXPECT_EQ(audio->music(), clip);
        EXPECT_EQ(audio->busyEffectChannels(), 0) << "not on an effect channel";
        ASSERT_TRUE(WaitForOutput(out, loop ? 0.6 : 0.4));
        if (loop) {
            EXPECT_TRUE(audio->isMusicPlaying());
        } else {
            // Ending by itself is checked before StopMusic, which would hide a stream that never
            // finished.
            EXPECT_TRUE(WaitUntil([&] { return !audio->isMusicPlaying(); }));
        }
        audio->StopMusic();
        EXPECT_FALSE(audio->isMusicPlaying());
        EXPECT_FALSE(audio->music());
        const DiskOutput o = Finish();
        ASSERT_GE(o.FirstSound(), 0);
        const double span = static_cast<double>(o.LastSound() - o.FirstSound()) / kRate;
        // One pass spans about 0.2 s. Looping spans about 0.5 s even if the file lags by 4096
        // frames, so 0.3 s separates the two.
        EXPECT_EQ(span > 0.3, loop) << span;
        EXPECT_NEAR(o.Peak(), 8192, 64) << "at half volume";
        EXPECT_TRUE(o.ChannelsEqual());
    }
}

TEST_F(AudioOutputTest, AnOggClipDecodesAndPlays) {
    // Start always roots the engine in the temp folder, so its steps are repeated here for the
    // folder that holds the stored Ogg file. The output still goes to the temp folder.
    harness =
        std::make_unique<testing_support::EngineHarness>(std::filesystem::path(RV_TEST_FIXTURES) / "audio");
    engine::AudioOptions options;
    options.diskFile = out;
    auto module = std::make_unique<engine::AudioModule>(harness->engine(), options);
    audio = module.get();
    harness->engine().AddModule(std::move(module));

    // 0.2 s of 440 Hz at half scale, 22050 Hz mono, Vorbis.
    auto clip = engine::AudioClip::Load(harness->engine().assets(), "Audio/Tone440");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->file().extension(), ".ogg");
    ASSERT_TRUE(audio->PlayEffect(clip, 1.0f, false));
    EXPECT_NEAR(clip->length(), 0.2f, 0.005f);
    ASSERT_TRUE(WaitForOutput(out, 0.5));
    const DiskOutput o = Finish();
    ASSERT_GE(o.FirstSound(), 0);
    const double span = static_cast<double>(o.LastSound() - o.FirstSound()) / kRate;
    EXPECT_NEAR(span, 0.2, 0.01);
    // Shows that the rate was converted: 22050 Hz samples sent out unchanged at 44100 Hz would
    // last 0.1 s and cross zero 1760 times a second.
    EXPECT_NEAR(
        o.ZeroCrossings(static_cast<std::size_t>(o.FirstSound()), static_cast<std::size_t>(o.LastSound())) /
            span,
        880.0, 30.0);
    EXPECT_NEAR(o.Peak(), 16384, 2500) << "lossy, but about half scale";
}

}  // namespace
}  // namespace audio_test
