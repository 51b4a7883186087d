// Sounds by key: the table row, the settings' switches, the mutex lists, random picks, the language
// folder, the remembered ids and the "sound" / "music" trace lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "core/GameRandom.h"
#include "core/LocalizationHook.h"
#include "engine/core/LogType.h"
#include "engine/trace/Trace.h"
#include "platform/Common.h"
#include "platform/SoundTemplate.h"
#include "platform/Voice.h"
#include "platform/ZephSound2D.h"

namespace rv {
namespace {

using engine::LogType;
using Strings = std::vector<std::string>;

class CommonSoundTest : public sound_testing::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // The clips are written as files before each test, because a key whose clip file is
        // missing gives -1 and a warning instead of a sound.
        for (const char* clip : {"button", "erase", "sand", "stonedoor", "roller", "get", "water", "shower",
                                 "gold", "win", "fail", "BG"})
            WriteClip(clip);
    }
    // The hook is installed through a static call and would outlive the test that set it, so every
    // test ends by putting empty functions back.
    void TearDown() override { LocalizationHook::Install({}, {}); }

    // A row of the caller's own, for the full form of PlaySoundEffect.
    static SoundTemplate Row(std::string name, std::string mutex = {}, std::string mutexAndStop = {}) {
        SoundTemplate t;
        // Every row made here shares this key, so traces and warnings show "Common:test" whatever
        // clip or lists the row has.
        t.key = "Common:test";
        t.Name = std::move(name);
        t.MutexSoundID = std::move(mutex);
        t.MutexAndStopSoundID = std::move(mutexAndStop);
        return t;
    }
    static int Play(const SoundTemplate& t) {
        // The row is passed by address and used in place of a table lookup; the false asks for a
        // tracked effect with an id, not a one-shot.
        return Common::PlaySoundEffect(t.key, t.Delay, t.IsLoop, t.Volume, false, &t);
    }
};

TEST_F(CommonSoundTest, AStartedSoundIsTracedWithItsKey) {
    Step(3);
    const int id = Common::PlaySoundEffect("Common:button");
    EXPECT_GE(id, 0);
    EXPECT_TRUE(Common::IsPlaySoundEffect("Common:button"));
    EXPECT_TRUE(Common::IsPlaySoundEffect(id));
    ASSERT_EQ(harness->engine().trace().lines().size(), 1u);
    // The time follows from the frame count: three steps at 60 frames a second give 3 / 60 = 0.05.
    EXPECT_EQ(harness->engine().trace().lines()[0],
              R"({"t":0.05,"frame":3,"ev":"sound","key":"Common:button"})");
    EXPECT_EQ(Audio().busyEffectChannels(), 1);
    EXPECT_TRUE(log.entries().empty());
}

// Each way of not starting a sound gives -1, starts nothing and traces nothing; only some warn.
TEST_F(CommonSoundTest, ASoundThatIsNotStartedGivesMinusOne) {
    // One way to fail: arrange runs on a freshly started engine, and warnings lists what a single
    // call logs.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string key;
        Strings warnings;
    };
    const std::vector<Case> cases = {
        {"sound switch off",
         [] { engine::PlayerPrefs::SetString("GameSetting_voice", "0"); },
         "Common:button",
         {}},
        {"unknown key", [] {}, "Common:nothing", {"not found SoundEffect key:Common:nothing"}},
        {"key without its prefix", [] {}, "button", {"not found SoundEffect key:button"}},
        {"effects muted", [] { ZephSound2D::SetMuteSoundEffect(true); }, "Common:button", {}},
        {"no clip file",
         [this] { std::filesystem::remove(assets.path() / "Audio/win.wav"); },
         "Common:win",
         {"未找到  Audio Clip :Audio/English/win 和 Audio/win"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store is emptied before the restart, because a stored mute survives Start and would
        // silence the cases after it.
        store().DeleteAll();
        Start();
        // Written again for each case, since a case may delete the file, and before arrange so
        // that the deletion holds.
        WriteClip("win");
        c.arrange();
        // Drops whatever the restart and the arranging logged, leaving only the warnings of the
        // calls below.
        log.Clear();
        EXPECT_EQ(Common::PlaySoundEffect(c.key), -1);
        EXPECT_EQ(Common::PlaySoundEffectOneShot(c.key), -1);
        // The full form with its last argument false, so that all three ways to start a sound are
        // held to the same result.
        EXPECT_EQ(Common::PlaySoundEffect(c.key, 0.0f, false, 1.0f, false), -1);
        EXPECT_FALSE(Common::IsPlaySoundEffect(c.key));
        EXPECT_EQ(Traced("sound"), Strings{});
        EXPECT_EQ(Audio().busyEffectChannels(), 0);
        Strings expected;
        // Three play calls were made and each logs the case's warnings once, so an unknown key is
        // expected three times; asking whether the key plays adds none.
        for (int i = 0; i < 3; ++i) expected.insert(expected.end(), c.warnings.begin(), c.warnings.end());
        EXPECT_EQ(log.Messages(LogType::Warning), expected);
        EXPECT_EQ(log.Messages(LogType::Error), Strings{});
    }
}

TEST_F(CommonSoundTest, TheSoundSwitchIsOnUnlessStoredAsOne) {
    struct Case {
        const char* stored;  // null: never stored
        bool on;
    };
    // Only the exact text "1" counts as on once something is stored: "01", "true" and even an
    // empty string are off, while a missing entry is on.
    const std::vector<Case> cases = {{nullptr, true}, {"1", true},   {"0", false},
                                     {"true", false}, {"01", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // Clears the previous row's values, without which the "never stored" case would depend on
        // its place in the list.
        store().DeleteAll();
        if (c.stored) {
            store().SetString("GameSetting_voice", c.stored);
            store().SetString("GameSetting_music", c.stored);
        }
        EXPECT_EQ(Voice::GetVoice(), c.on);
        EXPECT_EQ(Voice::GetMusic(), c.on);
        EXPECT_EQ(Common::PlaySoundEffect("Common:button") >= 0, c.on);
    }
}

TEST_F(CommonSoundTest, MutedEffectsStaySilentAfterARestart) {
    ZephSound2D::SetMuteSoundEffect(true);
    // Starting again stands for a new run of the game; the mute has to come back from what was
    // stored, as nothing sets it a second time.
    Start();
    EXPECT_EQ(Common::PlaySoundEffect("Common:button"), -1);
    EXPECT_EQ(Traced("sound"), Strings{});
    ZephSound2D::SetMuteSoundEffect(false);
    EXPECT_GE(Common::PlaySoundEffect("Common:button"), 0);
    EXPECT_EQ(Traced("sound"), Strings{"Common:button"});
}

TEST_F(CommonSoundTest, AnExclusiveSoundIsNotRestartedWhilePlaying) {
    for (const char* key :
         {"Common:erase", "Common:sand", "Common:stonedoor", "Common:roller", "Common:get"}) {
        SCOPED_TRACE(key);
        // Each key expects exactly its own two entries, so those of the key before must go first.
        harness->ClearTrace();
        const int first = Common::PlaySoundEffect(key);
        ASSERT_GE(first, 0);
        EXPECT_EQ(Common::PlaySoundEffect(key), -1);
        EXPECT_TRUE(Common::IsPlaySoundEffect(first)) << "the first one goes on";
        Common::StopSoundEffect(key);
        const int again = Common::PlaySoundEffect(key);
        // Ids keep rising and a stopped sound's id is not handed out again, so an old id cannot
        // come to mean the new sound.
        EXPECT_GT(again, first);
        // Three calls but two entries: the refused one in the middle left no trace.
        EXPECT_EQ(Traced("sound"), (Strings{key, key}));
        Common::StopSoundEffect(again);
    }
    const int a = Common::PlaySoundEffect("Common:button");
    const int b = Common::PlaySoundEffect("Common:button");
    EXPECT_GE(a, 0);
    EXPECT_GT(b, a) << "other sounds may overlap";
}

TEST_F(CommonSoundTest, MutexListsBlockOrStopTheListedKeys) {
    const int water = Common::PlaySoundEffect("Common:water");
    const int shower = Common::PlaySoundEffect("Common:shower");
    ASSERT_GE(water, 0);
    ASSERT_GE(shower, 0);
    // The list is split at commas and one playing key is enough to block: gold is silent here, but
    // shower still plays.
    EXPECT_EQ(Play(Row("button", "Common:gold,Common:shower")), -1) << "blocked while the shower plays";
    EXPECT_TRUE(Common::IsPlaySoundEffect(shower));
    const int unblocked = Play(Row("button", "Common:gold"));
    EXPECT_GE(unblocked, 0) << "nothing listed plays";
    // The blocking list is empty and the stopping list names both running sounds, so they are
    // ended and the new one starts.
    const int stopping = Play(Row("button", "", "Common:water,Common:shower"));
    EXPECT_GT(stopping, unblocked);
    EXPECT_FALSE(Common::IsPlaySoundEffect(water));
    EXPECT_FALSE(Common::IsPlaySoundEffect("Common:shower"));
    EXPECT_TRUE(Common::IsPlaySoundEffect("Common:test"));
    // Four entries for five calls, as the blocked attempt is not traced.
    EXPECT_EQ(Traced("sound"), (Strings{"Common:water", "Common:shower", "Common:test", "Common:test"}));
}

TEST_F(CommonSoundTest, SeveralClipNamesAreARandomPick) {
    const Strings names = {"gold", "win", "fail"};
    for (int pick = 0; pick < 3; ++pick) {
        SCOPED_TRACE(pick);
        // A fresh engine for each pick, so that a clip loaded in an earlier round does not count
        // as loaded in this one.
        Start();
        std::pair<std::int64_t, std::int64_t> asked{-1, -1};
        // Stands in for the random source while in scope: it records the range it was asked for
        // and answers with a chosen index instead of chance.
        GameRandom::ScopedSource source([&](std::int64_t lo, std::int64_t hi) {
            asked = {lo, hi};
            return lo + pick;
        });
        EXPECT_GE(Play(Row("gold:win:fail")), 0);
        // Both ends are included: three names are asked for as 0 to 2, not 0 to 3.
        EXPECT_EQ(asked, (std::pair<std::int64_t, std::int64_t>{0, 2}));
        // Only the picked clip may be loaded; with pick 1 that is win, while gold and fail stay
        // untouched.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Loaded("Audio/" + names[static_cast<std::size_t>(i)]), i == pick)
                << names[static_cast<std::size_t>(i)];
    }
}

TEST_F(CommonSoundTest, AnEmptyClipNameIsNotPlayed) {
    // Answers with index 1 when asked from 0, which for "gold:" is the empty part behind the colon
    // rather than gold.
    GameRandom::ScopedSource source([](std::int64_t lo, std::int64_t) { return lo + 1; });
    for (const char* name : {"gold:", ""}) {
        SCOPED_TRACE(name);
        log.Clear();
        EXPECT_EQ(Play(Row(name)), -1);
        EXPECT_EQ(log.Messages(LogType::Warning), Strings{"没有指定的音效资源-播放失败:Common:test"});
    }
    EXPECT_EQ(Traced("sound"), Strings{});
}

TEST_F(CommonSoundTest, TheLanguageFolderIsTriedFirst) {
    EXPECT_EQ(Common::LocalizationAudioPath(), "Audio/English/");
    // Now the clip exists in both folders, so which one gets loaded shows the order of the search.
    WriteClip("English/button", 5.0, 880.0);
    EXPECT_GE(Common::PlaySoundEffect("Common:button"), 0);
    EXPECT_TRUE(Loaded("Audio/English/button"));
    EXPECT_FALSE(Loaded("Audio/button"));
    EXPECT_GE(Common::PlaySoundEffect("Common:gold"), 0) << "falls back to the common folder";
    EXPECT_TRUE(Loaded("Audio/gold"));

    // The folder is settled once per run, so a new run must begin before the hook can change it.
    Start();
    // The second function decides the language: answering true selects the Chinese folder, and
    // leaving it empty gives English.
    LocalizationHook::Install({}, [] { return true; });
    WriteClip("Chinese/gold", 5.0, 880.0);
    EXPECT_GE(Common::PlaySoundEffect("Common:gold"), 0);
    EXPECT_TRUE(Loaded("Audio/Chinese/gold"));
    LocalizationHook::Install({}, {});
    EXPECT_EQ(Common::LocalizationAudioPath(), "Audio/Chinese/") << "fixed for the run";
    // With the hook emptied above, the next run settles on English again.
    Start();
    EXPECT_EQ(Common::LocalizationAudioPath(), "Audio/English/");
}

TEST_F(CommonSoundTest, AKeyRemembersItsLatestEffect) {
    const int first = Common::PlaySoundEffect("Common:water");
    const int second = Common::PlaySoundEffect("Common:water");
    ASSERT_GE(first, 0);
    ASSERT_GT(second, first);
    // By key, the call reaches only the latest effect, which is second; first goes on playing and
    // can be reached by its id alone.
    Common::PauseEffect("Common:water");
    EXPECT_FALSE(Common::IsPlaySoundEffect(second));
    EXPECT_TRUE(Common::IsPlaySoundEffect(first));
    Common::ResumeEffect("Common:water");
    EXPECT_TRUE(Common::IsPlaySoundEffect("Common:water"));
    // Ends second only. The key then reports nothing playing although first still sounds, so first
    // has to be stopped by id below.
    Common::StopSoundEffect("Common:water");
    EXPECT_FALSE(Common::IsPlaySoundEffect("Common:water"));
    EXPECT_TRUE(Common::IsPlaySoundEffect(first));
    Common::StopSoundEffect(first);
    EXPECT_FALSE(Common::IsPlaySoundEffect(first));
    EXPECT_EQ(Audio().busyEffectChannels(), 0);
}

TEST_F(CommonSoundTest, AOneShotPlaysWithoutAnId) {
    // Here -1 does not mean failure: a one-shot starts but hands out no id, so the channel count
    // and the trace are what prove that it plays.
    EXPECT_EQ(Common::PlaySoundEffectOneShot("Common:button"), -1);
    EXPECT_EQ(Common::PlaySoundEffect("Common:button", 0.0f, false, 1.0f, true), -1);
    EXPECT_EQ(Audio().busyEffectChannels(), 2);
    EXPECT_FALSE(Common::IsPlaySoundEffect("Common:button"));
    EXPECT_EQ(Traced("sound"), (Strings{"Common:button", "Common:button"}));
}

TEST_F(CommonSoundTest, TheFullFormDelaysTheStart) {
    // The second argument is the delay in seconds. The id, the trace entry and the playing state
    // come at once; only the mixer channel waits.
    const int id = Common::PlaySoundEffect("Common:button", 0.5f, false, 1.0f, false);
    ASSERT_GE(id, 0);
    EXPECT_EQ(Traced("sound"), Strings{"Common:button"});
    EXPECT_TRUE(Common::IsPlaySoundEffect("Common:button"));
    // 0.45 seconds is still short of the 0.5 delay; the further 0.1 makes 0.55 and passes it.
    harness->StepSeconds(0.45);
    EXPECT_EQ(Audio().busyEffectChannels(), 0);
    harness->StepSeconds(0.1);
    EXPECT_EQ(Audio().busyEffectChannels(), 1);
}

TEST_F(CommonSoundTest, BackgroundMusicPlaysTheRowsClipAtFullVolumeOnce) {
    Step(2);
    Common::PlayBackground("Common:BG");
    // The same track is already playing, so this call leaves no second line in the trace.
    Common::PlayBackground("Common:BG");
    ASSERT_EQ(harness->engine().trace().lines().size(), 1u);
    // Two steps at 60 frames a second: 2 / 60, written as 0.033333.
    EXPECT_EQ(harness->engine().trace().lines()[0],
              R"({"t":0.033333,"frame":2,"ev":"music","key":"Common:BG"})");
    const auto bg = ZephSound2D::BgAudioSource();
    ASSERT_TRUE(bg.clip);
    EXPECT_EQ(bg.clip->name(), "Audio/BG");
    EXPECT_FLOAT_EQ(bg.volume, 1.0f) << "not the row's volume";
    EXPECT_TRUE(bg.isPlaying);
    EXPECT_EQ(Traced("sound"), Strings{});
}

TEST_F(CommonSoundTest, BackgroundMusicFollowsTheSwitches) {
    store().SetString("GameSetting_music", "0");
    Common::PlayBackground("Common:BG");
    EXPECT_EQ(Traced("music"), Strings{});
    // With the switch off no clip is even assigned, unlike the mute below, which starts the track
    // silently.
    EXPECT_FALSE(ZephSound2D::BgAudioSource().clip);

    // Emptying the store puts the music switch back to its default, on, so the unknown key is what
    // stops the next call.
    store().DeleteAll();
    Common::PlayBackground("Common:nothing");
    EXPECT_EQ(log.Messages(LogType::Warning), Strings{"not found SoundEffect key:Common:nothing"});
    EXPECT_EQ(Traced("music"), Strings{});

    ZephSound2D::SetMuteBackground(true);
    Common::PlayBackground("Common:BG");
    EXPECT_EQ(Traced("music"), Strings{"Common:BG"}) << "a muted track still starts";
    EXPECT_TRUE(ZephSound2D::BgAudioSource().mute);
    EXPECT_TRUE(ZephSound2D::BgAudioSource().isPlaying);
}

}  // namespace
}  // namespace rv
