/*
 * Checks how the audio module picks and opens its output, how an engine finds its one module, and
 * when a voice goes stale. Each case starts a fresh engine, since the module opens its output
 * lazily and the choice of driver shows only after EnsureOpen or a first sound. Finish ends a case
 * inside the loop, so the next one begins with nothing open.
 */
#include "engine/audio/AudioModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioFixture.h"
#include "engine/core/Engine.h"
#include "support/LogCapture.h"

namespace audio_test {
namespace {

using engine::AudioModule;
using engine::AudioOptions;
using engine::LogType;

using AudioModuleTest = AudioFixture;

TEST_F(AudioModuleTest, HeadlessRunsPickTheDiskOrTheDummyDriver) {
    struct Case {
        std::string driver;
        bool diskFile;
        std::string expected;
    };
    // The last case sets both: a driver named outright wins over a disk file.
    const Case cases[] = {{"", false, "dummy"}, {"", true, "disk"}, {"dummy", true, "dummy"}};
    for (const Case& c : cases) {
        AudioOptions options;
        options.driver = c.driver;
        if (c.diskFile) options.diskFile = out;
        testing_support::LogCapture log;
        AudioModule& m = Start(options);
        EXPECT_FALSE(m.isOpen()) << "opens on first use";
        ASSERT_TRUE(m.EnsureOpen());
        EXPECT_EQ(m.driverName(), c.expected);
        EXPECT_TRUE(log.entries().empty());
        Finish();
    }
}

TEST_F(AudioModuleTest, AnOutputThatCannotOpenFallsBackToDummyWithOneLine) {
    struct Case {
        std::string driver;
        std::string prefix, suffix;
    };
    // The reason inside the first message's brackets is left open, so only the text around it is
    // compared. The second reason has fixed wording and is spelled out whole.
    const Case cases[] = {
        {"no-such-driver", "audio: cannot open the no-such-driver output (", "); using the dummy driver"},
        {"disk", "audio: cannot open the disk output (no file to write to); using the dummy driver", ""},
    };
    for (const Case& c : cases) {
        AudioOptions options;
        options.driver = c.driver;
        testing_support::LogCapture log;
        AudioModule& m = Start(options);
        ASSERT_TRUE(m.EnsureOpen());
        EXPECT_EQ(m.driverName(), "dummy");
        const auto warnings = log.Messages(LogType::Warning);
        ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(log.Messages(LogType::Error));
        // Searching backwards from position 0 can match only at the start, which makes this a
        // "starts with" test.
        EXPECT_EQ(warnings[0].rfind(c.prefix, 0), 0u) << warnings[0];
        EXPECT_TRUE(warnings[0].ends_with(c.suffix)) << warnings[0];
        EXPECT_TRUE(m.PlayEffect(Clip("Audio/Beep"), 1.0f, false)) << "plays, silently";
        Finish();
    }
}

TEST_F(AudioModuleTest, OfFindsOrAddsTheEnginesOneModule) {
    // Built directly rather than through Start, which would add a module and leave Of nothing to
    // create. `audio` stays null in this test.
    harness = std::make_unique<testing_support::EngineHarness>(dir.path());
    EXPECT_EQ(engine().FindModule<AudioModule>(), nullptr);
    AudioModule& m = AudioModule::Of(engine());
    EXPECT_EQ(&AudioModule::Of(engine()), &m);
    EXPECT_EQ(engine().FindModule<AudioModule>(), &m);
    EXPECT_FALSE(m.isOpen());
    EXPECT_TRUE(Clip("Audio/Beep"));
    EXPECT_FALSE(m.isOpen()) << "loading a clip opens nothing";
    EXPECT_TRUE(m.PlayEffect(Clip("Audio/Beep"), 1.0f, false));
    EXPECT_TRUE(m.isOpen());
    EXPECT_EQ(m.driverName(), "dummy");
}

TEST_F(AudioModuleTest, AVoiceNamesNothingOnceItsChannelIsReused) {
    AudioOptions options;
    // With one channel the second looping sound has to take over the first one's, so both voices
    // carry the same channel number and something else must tell them apart.
    options.effectChannels = 1;
    Start(options);
    const engine::AudioVoice first = audio->PlayEffect(Clip("Audio/Hum"), 1.0f, true);
    const engine::AudioVoice second = audio->PlayEffect(Clip("Audio/Hum"), 1.0f, true);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first.channel, second.channel);
    EXPECT_FALSE(audio->IsPlaying(first));
    // Stop and Pause both act on a channel, so a check of the channel number alone would silence
    // the second sound here.
    audio->Stop(first);
    audio->Pause(first);
    EXPECT_TRUE(audio->IsPlaying(second)) << "calls through a stale voice do nothing";
    EXPECT_EQ(audio->PlayedSeconds(first), 0.0);
    audio->StopAllEffects();
    EXPECT_FALSE(audio->IsPlaying(second));
    // A default voice was never handed out by PlayEffect and must count as not playing.
    EXPECT_FALSE(audio->IsPlaying({}));
}

}  // namespace
}  // namespace audio_test
