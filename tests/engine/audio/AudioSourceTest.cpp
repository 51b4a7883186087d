/*
 * Checks what a source does when told to play, wait, pause, stop or give up its channel, and how
 * it reports its time. Two clocks are involved: the game clock moves only when a test steps the
 * harness, while the mixer runs in real time on its own thread. Delays are therefore tested by
 * stepping, and positions and clip ends by polling with WaitUntil. A test must call Start before
 * it makes a source or loads a clip, because both need the engine.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AudioFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "support/LogCapture.h"

namespace audio_test {
namespace {

using engine::AudioSource;
using engine::LogType;

class AudioSourceTest : public AudioFixture {
protected:
    AudioSource* Source(const std::string& clip, bool loop = false, const std::string& name = "Speaker") {
        engine::Object* obj = engine().world().CreateObject(name);
        // The clip is assigned only after the component is added, so a source that plays on awake
        // has nothing to play at that moment and each test starts the sound itself.
        auto* s = obj->AddComponent<AudioSource>();
        s->clip = Clip(clip);
        s->loop = loop;
        return s;
    }
    // Steps frames until the game clock has moved on by `seconds`.
    void StepGameSeconds(double seconds) {
        // The small allowance absorbs rounding in the summed frame times, which could otherwise
        // cost one frame too many and break exact frame counts.
        const double until = engine().time().time + seconds - 1e-9;
        while (engine().time().time < until) harness->Step();
    }
};

TEST_F(AudioSourceTest, PlayDelayedStartsOnceTheDelayHasPassedInGameTime) {
    for (const float timeScale : {1.0f, 0.5f}) {
        // A new engine for each pass, so the frame count checked at the end begins again from
        // zero.
        Start();
        engine::Time::SetTimeScale(timeScale);
        AudioSource* s = Source("Audio/Hum", true);
        s->PlayDelayed(0.5f);
        EXPECT_TRUE(s->isWaiting());
        // Just short of the delay: at 60 frames a second this is 27 of the 30 frames needed.
        StepGameSeconds(0.45);
        EXPECT_FALSE(s->isPlaying()) << "time scale " << timeScale;
        EXPECT_EQ(audio->busyEffectChannels(), 0);
        StepGameSeconds(0.05);
        EXPECT_TRUE(s->isPlaying()) << "time scale " << timeScale;
        EXPECT_FALSE(s->isWaiting());
        // At half speed each frame adds half as much game time, so the same 0.5 s takes 60 frames
        // instead of 30.
        EXPECT_EQ(engine().time().frameCount, timeScale == 1.0f ? 30u : 60u);
    }
}

TEST_F(AudioSourceTest, PausingHoldsTheSoundAndADelay) {
    Start();
    AudioSource* s = Source("Audio/Hum", true);
    s->Play();
    // The position comes from the mixer's thread, so the test waits in real time until some of the
    // clip has been played.
    ASSERT_TRUE(WaitUntil([&] { return s->time() > 0.05f; }));
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    const float heldAt = s->time();
    // The condition is never true, so this simply lets 0.1 s of real time pass, in which an
    // unpaused channel would have moved on.
    WaitUntil([] { return false; }, 0.1);
    EXPECT_EQ(s->time(), heldAt) << "a paused channel is not mixed";
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(WaitUntil([&] { return s->time() > heldAt; }));

    AudioSource* later = Source("Audio/Hum", false, "Later");
    later->PlayDelayed(0.1f);
    later->Pause();
    // Twice the delay goes by while paused. None of it may count, so after UnPause the full 0.1 s
    // is still to come.
    StepGameSeconds(0.2);
    EXPECT_TRUE(later->isWaiting());
    later->UnPause();
    StepGameSeconds(0.1);
    EXPECT_TRUE(later->isPlaying());
}

TEST_F(AudioSourceTest, WhenEveryChannelIsBusyTheOldestSoundIsCutOff) {
    engine::AudioOptions options;
    options.effectChannels = 2;
    Start(options);
    // All three loop, so no channel frees itself and each further Play has to steal one.
    AudioSource* a = Source("Audio/Hum", true, "A");
    AudioSource* b = Source("Audio/Hum", true, "B");
    AudioSource* c = Source("Audio/Hum", true, "C");
    a->Play();
    b->Play();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    c->Play();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_TRUE(c->isPlaying());
    EXPECT_EQ(audio->busyEffectChannels(), 2);
    // Starting again makes a the newest. The channels then hold b and c, and b began first.
    a->Play();  // now b is the oldest
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    EXPECT_TRUE(c->isPlaying());
    // Stopping a stolen sound leaves the channel's new sound alone.
    b->Stop();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(c->isPlaying());
}

TEST_F(AudioSourceTest, AFreeChannelIsTakenBeforeAnyIsStolen) {
    engine::AudioOptions options;
    options.effectChannels = 2;
    Start(options);
    AudioSource* a = Source("Audio/Hum", true, "A");
    AudioSource* b = Source("Audio/Blip", false, "B");
    AudioSource* c = Source("Audio/Hum", true, "C");
    a->Play();
    b->Play();
    // Once b ends, its channel is free while a is the oldest sound. If stealing came first, c
    // would cut a off.
    ASSERT_TRUE(WaitUntil([&] { return !b->isPlaying(); })) << "a 0.05 s clip ends";
    c->Play();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(c->isPlaying());
}

TEST_F(AudioSourceTest, StopLeavesOneShotsButDisablingSilencesEverything) {
    Start();
    AudioSource* s = Source("Audio/Hum", true);
    s->Play();
    s->PlayOneShot(Clip("Audio/Hum"), 0.5f);
    // A null clip takes no channel, so the count below is the source's own sound plus one
    // one-shot.
    s->PlayOneShot(nullptr);
    EXPECT_EQ(audio->busyEffectChannels(), 2);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio->busyEffectChannels(), 1) << "the one-shot plays on";
    // Playing again takes a channel beside the one-shot still sounding, so disabling has two
    // sounds to silence.
    s->Play();
    EXPECT_EQ(audio->busyEffectChannels(), 2);
    s->SetEnabled(false);
    EXPECT_EQ(audio->busyEffectChannels(), 0);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);  // playOnAwake: enabling plays again
    EXPECT_TRUE(s->isPlaying());
    // The object is gone after the step, so `s` must not be used from here on; only the module is
    // asked.
    engine().world().Destroy(&s->gameObject());
    harness->Step();
    EXPECT_EQ(audio->busyEffectChannels(), 0);
}

TEST_F(AudioSourceTest, TimeIsThePositionWithinTheClip) {
    Start();
    AudioSource* looped = Source("Audio/Beep", true, "Looped");
    EXPECT_EQ(looped->time(), 0.0f);
    looped->Play();
    // Watched until it comes round: it rises within the clip, then starts again from near 0.
    float last = 0.0f, highest = 0.0f;
    bool wrapped = false;
    // The checks inside run at every poll, so each position seen on the way is tested, not just
    // the last. The first poll cannot count as a wrap, since nothing is below the initial 0.
    ASSERT_TRUE(WaitUntil([&] {
        const float t = looped->time();
        EXPECT_GE(t, 0.0f);
        EXPECT_LT(t, 0.2f);
        wrapped = t < last;
        highest = std::max(highest, t);
        last = t;
        return wrapped;
    }));
    // Passing the middle of the clip first shows that the fall was a real wrap and not a small
    // step back near the start.
    EXPECT_GT(highest, 0.1f);

    AudioSource* once = Source("Audio/Blip", false, "Once");
    once->Play();
    ASSERT_TRUE(WaitUntil([&] { return !once->isPlaying(); }));
    EXPECT_EQ(once->time(), 0.0f) << "nothing plays any more";
}

// The mixer counts played bytes (44100 Hz, stereo, 16-bit), so a clip's end lands on the double
// nearest its sample count, which may sit a hair below the clip's float length.
TEST(AudioSourcePosition, LiesWithinTheClipAtEveryWrap) {
    constexpr double kBytesPerSecond = 44100.0 * 4;
    constexpr float kLength = 0.2f;                 // Audio/Beep
    constexpr double kClipBytes = 0.2 * 44100 * 4;  // its samples as the mixer counts them
    // The largest float below the length: the highest position a clip may report, since the length
    // itself is already outside.
    const float belowEnd = std::nextafter(kLength, 0.0f);
    struct Case {
        const char* name;
        double played;
        float length;
        bool loop;
        float expected;
    };
    // As a float, 0.2 is really about 0.200000003. The remainders at the first two wraps, about
    // 0.2 and 0.199999997, round to that length itself and must read as 0. At the third, 0.6
    // leaves about 0.199999994, which rounds to the float just below the length and is kept. A
    // clip that does not loop stops there too, instead of returning to 0.
    const Case cases[] = {
        {"loop, not started", 0.0, kLength, true, 0.0f},
        {"loop, one frame short of the wrap", (kClipBytes - 4) / kBytesPerSecond, kLength, true,
         static_cast<float>((kClipBytes - 4) / kBytesPerSecond)},
        {"loop, at the first wrap", kClipBytes / kBytesPerSecond, kLength, true, 0.0f},
        {"loop, at the second wrap", 2 * kClipBytes / kBytesPerSecond, kLength, true, 0.0f},
        {"loop, at the third wrap", 3 * kClipBytes / kBytesPerSecond, kLength, true, belowEnd},
        {"loop, exactly one float length", static_cast<double>(kLength), kLength, true, 0.0f},
        {"loop, exactly three float lengths", 3 * static_cast<double>(kLength), kLength, true, 0.0f},
        {"once, halfway", 0.1, kLength, false, 0.1f},
        {"once, played out", kClipBytes / kBytesPerSecond, kLength, false, belowEnd},
        {"once, past its end", 1.0, kLength, false, belowEnd},
        {"empty clip", 0.5, 0.0f, true, 0.0f},
        {"nothing played yet", -0.01, kLength, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float t = AudioSource::PositionInClip(c.played, c.length, c.loop);
        // Compared exactly, because the cases differ by a single float step that a tolerance would
        // hide.
        EXPECT_EQ(t, c.expected);
        EXPECT_GE(t, 0.0f);
        // An empty clip has no position below its length, so only the lower bound applies to it.
        if (c.length > 0.0f) {
            EXPECT_LT(t, c.length);
        }
    }
}

TEST_F(AudioSourceTest, AStoredSourcePlaysOnAwake) {
    // Unlike in Source, the clip and flags come with the stored component, so they are in place
    // when it awakes and Loud plays without a call to Play.
    dir.Write("Prefabs/Speakers.prefab.json", R"({
        "name": "Speakers",
        "children": [
            {"name": "Loud", "components": [
                {"type": "AudioSource", "clip": "Audio/Hum", "loop": true, "volume": 0.5}]},
            {"name": "Quiet", "components": [
                {"type": "AudioSource", "clip": "Audio/Beep", "playOnAwake": false, "mute": true}]}
        ]})");
    Start();
    auto prefab = engine::Prefab::Load(engine().assets(), "Prefabs/Speakers");
    ASSERT_TRUE(prefab);
    engine::Object* root = engine::Prefab::Instantiate(*prefab);
    ASSERT_TRUE(root);
    auto* loud = root->transform().Find("Loud")->gameObject().GetComponent<AudioSource>();
    auto* quiet = root->transform().Find("Quiet")->gameObject().GetComponent<AudioSource>();
    ASSERT_TRUE(loud && quiet);
    EXPECT_TRUE(loud->loop);
    EXPECT_FLOAT_EQ(loud->volume, 0.5f);
    ASSERT_TRUE(loud->clip);
    EXPECT_EQ(loud->clip->name(), "Audio/Hum");
    EXPECT_TRUE(loud->isPlaying());
    EXPECT_TRUE(quiet->mute);
    EXPECT_FALSE(quiet->playOnAwake);
    EXPECT_FALSE(quiet->isPlaying());
    // Only Loud holds a channel: Quiet was never started, which differs from being muted, as a
    // muted sound would still occupy one.
    EXPECT_EQ(audio->busyEffectChannels(), 1);
}

TEST_F(AudioSourceTest, AMissingClipIsReportedOnceAndPlaysNothing) {
    Start();
    testing_support::LogCapture log;
    EXPECT_FALSE(Clip("Audio/Nope"));
    AudioSource* s = Source("Audio/Nope");
    EXPECT_FALSE(s->clip);
    s->Play();
    s->PlayDelayed(0.1f);
    s->PlayOneShot(Clip("Audio/Nope"));
    // Steps past the 0.1 s delay, so that a delayed start without a clip would have shown up by
    // now.
    StepGameSeconds(0.2);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio->busyEffectChannels(), 0);
    // The clip is asked for three times in this test but the error appears once. It belongs to the
    // loading; playing without a clip adds no message of its own.
    EXPECT_EQ(
        log.Messages(LogType::Error),
        (std::vector<std::string>{"missing asset 'Audio/Nope' (AudioClip) under " + dir.path().string()}));
    EXPECT_TRUE(log.Messages(LogType::Warning).empty());
}

TEST_F(AudioSourceTest, AClipThatCannotBeDecodedIsReportedOnceAndPlaysNothing) {
    dir.Write("Audio/Broken.wav", "RIFF not really a sound");
    Start();
    testing_support::LogCapture log;
    AudioSource* s = Source("Audio/Broken");
    // Loading succeeds because decoding waits until the clip is first played.
    ASSERT_TRUE(s->clip) << "the file exists";
    s->Play();
    s->Play();
    // Music is a third attempt by another route. It has to find the clip already marked as broken
    // and fail without a second error.
    EXPECT_FALSE(audio->PlayMusic(s->clip));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->clip->broken());
    EXPECT_EQ(audio->busyEffectChannels(), 0);
    const auto errors = log.Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    // Only the start is compared, as the decoder's own reason follows it.
    EXPECT_EQ(errors[0].rfind("audio clip 'Audio/Broken' cannot be decoded: ", 0), 0u) << errors[0];
}

}  // namespace
}  // namespace audio_test
