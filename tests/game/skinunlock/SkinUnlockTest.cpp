/*
 * Checks the skin-unlock window from opening to closing: what it shows for each kind of offer, how
 * its text is typed, and what follows a watched, cancelled or missing video, a refusal or a
 * missing skin. A case opens the window through the fixture, calls its button handlers, and plays
 * the native side with FinishVideo, which raises the reward events directly. Results are read from
 * the window, the skin manager, the shell's recorded calls, the tracked events and the `continued`
 * counter. Table cases call NewRun first, which replaces the engine, `ui` and `skins`, so nothing
 * fetched in one case may be used in the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "game/skinunlock/SkinUnlockFixture.h"
#include "skeleton/Animation.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Atlas.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/Slot.h"
#include "skeleton/TrackEntry.h"
#include "skins/SkinAutoAttach.h"
#include "ui/UIFloatingTips.h"

namespace rv {
namespace {

using skinunlock_testing::SkinUnlockFixture;
using Strings = std::vector<std::string>;

// The code points of a UTF-8 text, each as its own bytes.
Strings CodePoints(const std::string& text) {
    // The lead byte alone gives the length, and continuation bytes are not checked, so the text
    // has to be valid UTF-8. A sequence cut off at the end does no harm: substr stops at the end
    // of the text and `i` passes it, which ends the loop.
    Strings out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        // Tested from the highest threshold down, because a lower one would also match the longer
        // forms: 0xE4 is at least 0xC0 too, but begins three bytes, not two.
        if (lead >= 0xF0) {
            n = 4;
        } else if (lead >= 0xE0) {
            n = 3;
        } else if (lead >= 0xC0) {
            n = 2;
        }
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}
// Cuts between whole characters, which a plain substr would not do for Chinese text. A count
// beyond the end gives the whole text.
std::string FirstCodePoints(const std::string& text, std::size_t count) {
    std::string out;
    const Strings points = CodePoints(text);
    for (std::size_t i = 0; i < count && i < points.size(); ++i) out += points[i];
    return out;
}

// Adds short readers over the window's live state. They give the value at the moment of the call,
// so a case calls them again after each step.
class SkinUnlockTest : public SkinUnlockFixture {
protected:
    static engine::Object* Holder(UISkinUnlock& w) { return &w.m_Figure->transform().parent()->gameObject(); }
    static const std::string& Dialog(UISkinUnlock& w) { return w.Label_Dialog->text; }
    // Describes track 0 as the animation's name and whether it repeats, such as "wave once" or
    // "idle looping", so that one comparison covers both.
    static std::string Playing(UISkinUnlock& w) {
        auto entry = w.m_Figure->state()->GetCurrent(0);
        if (!entry) return "(nothing)";
        return entry->animation().name() + (entry->loop() ? " looping" : " once");
    }
    // The lines typed in full.
    void TypeOut() { harness->StepSeconds(6.0); }
    // The fixture clears the recorded calls at the end of its preparation, so the count starts
    // from zero in every case.
    std::vector<shell::ScriptedShell::Call> VideoRequests() const {
        return shell->CallsNamed("PlayGetFreeRewardVideo");
    }
};

// Both kinds of offer as the window opens them: a level skin typed over the scene, a progress skin
// over the white mask; the figure on the card wears the offered skin in both, so the player sees what
// the video gives.
TEST_F(SkinUnlockTest, BothOffersShowTheFigureWearingTheOfferedSkin) {
    struct Case {
        const char* what;
        const char* key;
        bool isLevelSkin;
        bool maskWhite;
        const char* line;  // typed, or the authored progress line
        const char* popup;
    };
    // `line` is a localization key, not the text itself. The last number of `popup` tells the
    // offers apart: 1 for a level skin, 2 for a progress skin.
    const std::vector<Case> cases = {
        {"level skin", "cloth04", true, false, "2008", "itemPopup 0 cloth04 1"},
        {"progress skin", "cloth05", false, true, "2103", "itemPopup 0 cloth05 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewRun();
        SetLanguage(SystemLanguage::English);
        UISkinUnlock* w = Open(c.key, c.isLevelSkin);
        ASSERT_NE(w, nullptr);
        // Read before TypeOut lets six seconds pass, since the fixture counts on the pending batch
        // being read within the first two.
        EXPECT_EQ(TrackedSkinEvents(), Strings{c.popup});
        EXPECT_EQ(w->skin()->Key(), c.key);
        EXPECT_EQ(w->isLevelSkin(), c.isLevelSkin);
        EXPECT_TRUE(w->m_Figure->isActiveAndEnabled()) << "the figure is shown";
        EXPECT_TRUE(Holder(*w)->activeSelf());
        EXPECT_TRUE(engine::UIModule::InCanvas(*w->m_Figure)) << "drawn by the window, not by the cameras";
        const engine::Color mask = w->Im_Mask->color;
        // One comparison serves both cases: the progress skin needs an opaque white mask, the
        // level skin any other colour.
        EXPECT_EQ(mask == engine::Color(1, 1, 1, 1), c.maskWhite) << mask.r << " " << mask.a;
        auto* intro = w->GetComponent<engine::Animation>();
        ASSERT_NE(intro, nullptr);
        Step();
        EXPECT_EQ(intro->isPlaying(), c.maskWhite) << "the opening clip plays for a progress skin only";
        // Six seconds at 0.05 s a character is enough for a line of about 120 characters.
        TypeOut();
        EXPECT_EQ(Dialog(*w), Text(c.line));
        EXPECT_FALSE(w->Btn_Close->interactable);
        EXPECT_TRUE(w->Root_Bottom->activeSelf());
        EXPECT_FALSE(w->Root_Effect->activeSelf());
        EXPECT_FALSE(skins->CheckSkinOwn(c.key)) << "an offer owns nothing";
        EXPECT_EQ(skins->UseSkin(), "cloth01");
        auto* attach = w->m_Figure->GetComponent<SkinAutoAttach>();
        ASSERT_NE(attach, nullptr);
        ASSERT_NE(attach->skinAtlas(), nullptr);
        EXPECT_EQ(attach->skinAtlas()->name(), std::string("Skin/") + c.key + "_Atlas");
    }
}

TEST_F(SkinUnlockTest, TheOfferDressesTheFigureFromTheOfferedAtlasNotTheWornOne) {
    UISkinUnlock* w = Open("cloth04", true);
    ASSERT_NE(w, nullptr);
    // Gives the attachment component frames to start and dress the figure before its atlas is
    // read.
    Step(2);
    auto* attach = w->m_Figure->GetComponent<SkinAutoAttach>();
    ASSERT_NE(attach, nullptr);
    EXPECT_TRUE(attach->enabled());
    ASSERT_NE(attach->skinAtlas(), nullptr);
    EXPECT_EQ(attach->skinAtlas()->name(), "Skin/cloth04_Atlas");
    skeleton::Skeleton& figure = *w->m_Figure->skeleton();
    // Every region of the offered atlas shows on its slot, the hat included (the worn skin has none).
    int dressed = 0;
    for (const auto& region : attach->skinAtlas()->regions()) {
        if (region->name == SkinAutoAttach::kBlankRegion) continue;
        SCOPED_TRACE(region->name);
        skeleton::Slot* slot = figure.FindSlot(SkinAutoAttach::SlotNameOf(region->name));
        ASSERT_NE(slot, nullptr);
        const auto* picture = dynamic_cast<const skeleton::RegionAttachment*>(slot->attachment().get());
        ASSERT_NE(picture, nullptr);
        // Compares the region itself and not its name, because the worn skin's atlas may have a
        // region of the same name.
        EXPECT_EQ(picture->region(), region);
        ++dressed;
    }
    // Without this count, an atlas holding nothing but the blank region would pass the loop with
    // no slot checked.
    EXPECT_GT(dressed, 0);
    EXPECT_NE(figure.FindSlot("hat")->attachment(), nullptr);
    EXPECT_EQ(skins->UseSkin(), "cloth01") << "dressing the figure does not change the worn skin";
}

TEST_F(SkinUnlockTest, ALineIsTypedOneCodePointEveryTwentiethOfASecondAndANewLineRestartsTyping) {
    SetLanguage(SystemLanguage::Chinese);
    UISkinUnlock* w = Open("cloth04", true);
    ASSERT_NE(w, nullptr);
    const std::string line = Text(UISkinUnlock::kLevelSkinTextKey);
    // The marks below go up to 7 characters, so the line must be longer for the gain to interrupt
    // it while it is still being typed.
    ASSERT_GT(CodePoints(line).size(), 12u);
    EXPECT_EQ(Dialog(*w), FirstCodePoints(line, 1)) << "the first character shows at once";
    struct Mark {
        int steps;  // of 0.05 s since the last mark
        std::size_t shown;
    };
    // Starting from the one character shown at once: 1 + 1 = 2, 2 + 1 = 3, then 3 + 4 = 7.
    for (const Mark& m : {Mark{1, 2}, Mark{1, 3}, Mark{4, 7}}) {
        harness->StepSeconds(UISkinUnlock::kTypeSeconds * m.steps);
        EXPECT_EQ(Dialog(*w), FirstCodePoints(line, m.shown));
    }

    // The gain types its own line: the first one stops where it was.
    w->ButtonEvent_VideoGet();
    FinishVideo("LevelGetSkin", true);
    const std::string gain = Text(UISkinUnlock::kGainTextKey);
    // No frame has run since the reward events, so the new line has to begin inside their handler,
    // replacing the old text at once.
    EXPECT_EQ(Dialog(*w), FirstCodePoints(gain, 1));
    // Three more characters make 1 + 3 = 4. Typing left over from the first line would spoil this
    // text.
    harness->StepSeconds(UISkinUnlock::kTypeSeconds * 3);
    EXPECT_EQ(Dialog(*w), FirstCodePoints(gain, 4));
    // 2.5 s is 50 more characters, so the gain line has to fit in about 54.
    harness->StepSeconds(2.5);
    EXPECT_EQ(Dialog(*w), gain);
}

TEST_F(SkinUnlockTest, AWatchedVideoGivesAndWearsTheSkinThenTheWindowClosesItselfThreeSecondsLater) {
    struct Case {
        const char* what;
        const char* key;
        bool isLevelSkin;
        const char* placement;
        Strings tracked;
    };
    // The popup's first number follows the offer: 0 when it opens, 1 when the video button is
    // pressed, 2 when the reward is earned. The getItem event ends in 3 for a level skin and 4 for
    // a progress skin.
    const std::vector<Case> cases = {
        {"level skin",
         "cloth04",
         true,
         "LevelGetSkin",
         {"itemPopup 0 cloth04 1", "itemPopup 1 cloth04 1", "itemPopup 2 cloth04 1", "getItem cloth04 3"}},
        {"progress skin",
         "cloth05",
         false,
         "ProgressGetSkin",
         {"itemPopup 0 cloth05 2", "itemPopup 1 cloth05 2", "itemPopup 2 cloth05 2", "getItem cloth05 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewRun();
        UISkinUnlock* w = Open(c.key, c.isLevelSkin);
        ASSERT_NE(w, nullptr);
        Step();
        // Counted beforehand because the trace keeps earlier sounds; only the difference belongs
        // to the press.
        const int sounds = ButtonSounds();
        w->ButtonEvent_VideoGet();
        EXPECT_EQ(ButtonSounds(), sounds + 1);
        ASSERT_EQ(VideoRequests().size(), 1u);
        EXPECT_EQ(VideoRequests()[0].args[0], c.placement);
        EXPECT_TRUE(w->Root_Bottom->activeSelf()) << "nothing changes while the video plays";

        // The three seconds to the self-close run from here. The steps below add up to 1.5 + 1.4 =
        // 2.9 s, still open, and then 3.1 s, closed.
        FinishVideo(c.placement, true);
        EXPECT_TRUE(skins->CheckSkinOwn(c.key));
        EXPECT_EQ(skins->UseSkin(), c.key);
        EXPECT_EQ(TrackedSkinEvents(), c.tracked);
        EXPECT_FALSE(w->Root_Bottom->activeSelf());
        EXPECT_TRUE(w->Root_Effect->activeSelf());
        EXPECT_TRUE(w->Btn_Close->interactable);
        EXPECT_EQ(Playing(*w), "wave once") << "the figure's action";
        harness->StepSeconds(1.5);
        EXPECT_EQ(Playing(*w), "idle looping") << "back to idle after the action";

        harness->StepSeconds(1.4);
        EXPECT_EQ(OpenWindow(), w) << "still open just before 3 s";
        EXPECT_EQ(continued, 0);
        harness->StepSeconds(0.2);
        // From here on the window is gone and `w` must not be used.
        EXPECT_EQ(OpenWindow(), nullptr);
        EXPECT_EQ(continued, 1);
        harness->StepSeconds(4.0);
        EXPECT_EQ(continued, 1) << "the continuation runs once";
        EXPECT_EQ(skins->UseSkin(), c.key);
    }
}

TEST_F(SkinUnlockTest, AfterTheGainTheCloseButtonClosesAtOnceAndTheContinuationRunsOnce) {
    UISkinUnlock* w = Open("cloth04", true);
    ASSERT_NE(w, nullptr);
    w->ButtonEvent_VideoGet();
    FinishVideo("LevelGetSkin", true);
    Step();
    const int sounds = ButtonSounds();
    w->Btn_Close->Press();
    EXPECT_EQ(ButtonSounds(), sounds + 1);
    Step();
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_EQ(continued, 1);
    // Runs past the three-second self-close that the gain had started, which must not run the
    // continuation a second time.
    harness->StepSeconds(4.0);
    EXPECT_EQ(continued, 1) << "the self-close finds the window gone";
}

// A video that earns nothing, or none to play, leaves the offer as it was.
TEST_F(SkinUnlockTest, AVideoNotWatchedOrNotAvailableChangesNothingAndTheWindowStays) {
    struct Case {
        const char* what;
        bool ready;
        std::size_t requests;
        Strings tips;
    };
    // A cancelled video is requested and then closes unearned, with no tip. With no video ready,
    // no request goes out and the tip with key "1032" appears instead. Both track the press.
    const std::vector<Case> cases = {
        {"cancelled", true, 1, {}},
        {"no video", false, 0, {"1032"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewRun();
        // Has to be set before the button is pressed, as it decides whether a request goes out.
        shell->answers.rewardedReady = c.ready;
        UISkinUnlock* w = Open("cloth05", false);
        ASSERT_NE(w, nullptr);
        w->ButtonEvent_VideoGet();
        EXPECT_EQ(VideoRequests().size(), c.requests);
        if (c.ready) FinishVideo("ProgressGetSkin", false);
        EXPECT_EQ(TrackedSkinEvents(), (Strings{"itemPopup 0 cloth05 2", "itemPopup 1 cloth05 2"}));
        Strings tips;
        // Gathers the text of every floating tip among the open windows, so the comparison also
        // fails on an unexpected tip in the cancelled case.
        for (const auto& open : ui->List_Window) {
            if (auto* tip = dynamic_cast<UIFloatingTips*>(open.get())) tips.push_back(tip->Label_Info->text);
        }
        Strings expected;
        for (const auto& key : c.tips) expected.push_back(Text(key.c_str()));
        EXPECT_EQ(tips, expected);
        // Longer than the three seconds after which a gain closes the window, so a self-close
        // started by mistake would show.
        harness->StepSeconds(4.0);
        EXPECT_EQ(OpenWindow(), w);
        EXPECT_EQ(continued, 0);
        EXPECT_FALSE(skins->CheckSkinOwn("cloth05"));
        EXPECT_EQ(skins->UseSkin(), "cloth01");
        EXPECT_TRUE(w->Root_Bottom->activeSelf());
        EXPECT_FALSE(w->Root_Effect->activeSelf());
        EXPECT_FALSE(w->Btn_Close->interactable);
    }
}

TEST_F(SkinUnlockTest, RefusingClosesTheWindowAndOnlyGroupCAsksForTheGiveUpInterstitial) {
    struct Case {
        GameModeType mode;
        bool isLevelSkin;
        std::size_t interstitials;
    };
    // Group C is tried with both kinds of offer, to show that the mode decides and not the kind of
    // skin.
    const std::vector<Case> cases = {
        {GameModeType::Mode_Default, true, 0},
        {GameModeType::Mode_B, false, 0},
        {GameModeType::Mode_C, true, 1},
        {GameModeType::Mode_C, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SCOPED_TRACE(c.isLevelSkin);
        NewRun();
        // Set after NewRun, which resets static state. The fixture has already passed the level
        // gate and the pacing gap, so a count of 0 comes from the mode and not from those limits.
        GameData::SetTestModeABType(c.mode);
        UISkinUnlock* w = Open("cloth06", c.isLevelSkin);
        ASSERT_NE(w, nullptr);
        Step();
        const int sounds = ButtonSounds();
        w->ButtonEvent_NoThanks();
        EXPECT_EQ(ButtonSounds(), sounds + 1);
        const auto shown = shell->CallsNamed("ShowInterstitial");
        ASSERT_EQ(shown.size(), c.interstitials);
        if (!shown.empty()) {
            EXPECT_EQ(shown[0].args, Strings{"GameWinNewSkinGiveUp"});
        }
        Step();
        EXPECT_EQ(OpenWindow(), nullptr);
        EXPECT_EQ(continued, 1) << "closing does not wait for the interstitial";
        EXPECT_FALSE(skins->CheckSkinOwn("cloth06"));
        EXPECT_EQ(skins->UseSkin(), "cloth01");
        EXPECT_TRUE(shell->CallsNamed("PlayGetFreeRewardVideo").empty());
    }
}

TEST_F(SkinUnlockTest, OpeningWithoutASkinIsReportedAndTheWindowClosesSoThatTheGameGoesOn) {
    // The continuation is assigned before Open because Open without a skin closes the window;
    // assigned later, it could miss the close and the game would not go on.
    UISkinUnlock* w = ui->OpenWindow<UISkinUnlock>(EUIName::SkinUnlock, [this](UISkinUnlock& win) {
        win.OnCloseOpen = [this] { ++continued; };
        win.Open(nullptr, true);
    });
    ASSERT_NE(w, nullptr);
    Step();
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, "UISkinUnlock.Open: no skin to offer; the window closes"), 1);
    // The window closes before offering anything, so not even the opening popup event is tracked.
    EXPECT_EQ(TrackedSkinEvents(), Strings{});
}

}  // namespace
}  // namespace rv
