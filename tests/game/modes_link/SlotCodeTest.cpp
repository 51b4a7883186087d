// Slot code played with scripted drags on the fixture's two wheels: five symbols 1 unit high, 1 apart
// (pitch 2), symbol 2 centred at the start; W1 (at x -1.5) opens on symbol 3, W2 (at x 1.5) on symbol 1.
// The fixed step is 1/64 s here, so that drag moves add up exactly: 1 pixel moves a wheel 1/64 unit.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ModesLinkFixture.h"
#include "engine/core/TimeState.h"
#include "engine/render/SpriteRenderer.h"
#include "modes/GModeSlotCodeController.h"
#include "modes/GModeSlotCodeUnit.h"

namespace modes_link_testing {
namespace {

using rv::GModeSlotCodeController;
using rv::GModeSlotCodeUnit;

// A power of two, so whole-pixel drags sum without rounding in float and the tests can compare
// positions with EXPECT_EQ: 10 pixels are exactly 0.15625 units.
constexpr float kStep = 1.0f / 64.0f;
// The gap spaces the moves far enough apart for each to arrive as its own drag event; the
// vibration counts below rely on one event per move.
constexpr double kGap = 0.05;                                  // seconds between raw steps
// The wheels stand 3 units and 300 pixels apart, so 100 screen pixels span a world unit. That
// scale only aims the pointer: a dragged wheel moves by pixels times kStep, not by the pointer's
// world distance.
constexpr float kW1 = 210.0f, kW2 = 510.0f, kCentre = 640.0f;  // screen x of the wheels, y of the centre line

// `n` moves of `dy` pixels, then `then`.
std::vector<float> Repeat(float dy, int n, std::vector<float> then = {}) {
    // Parentheses pick the count-and-value constructor; braces would be taken as a list of two
    // elements.
    std::vector<float> out(static_cast<std::size_t>(n), dy);
    out.insert(out.end(), then.begin(), then.end());
    return out;
}

class SlotCodeTest : public ModesLinkFixture {
protected:
    void SetUp() override {
        ModesLinkFixture::SetUp();
        // Set before the scene loads, so that the wheels never run with another step; every
        // expected offset below is pixels times this value.
        harness->engine().time().fixedDeltaTime = kStep;
        Load("SlotCode");
        // The first frame has to pass here: the controller switches itself off in it, and the
        // tests then start from a mode that is waiting for Begin.
        Step();
        // These pointers belong to the scene loaded above. A test that loads a scene again must
        // fetch them anew.
        controller = GModeSlotCodeController::Instance();
        ASSERT_NE(controller, nullptr);
        w1 = Get<GModeSlotCodeUnit>("W1");
        w2 = Get<GModeSlotCodeUnit>("W2");
        ASSERT_TRUE(w1 && w2);
    }

    // Steps of a drag on the wheel at screen x: a press on the centre line, then vertical moves by
    // these pixels one after the other, then (unless held) the release; from `t` on.
    static Json WheelDrag(float x, const std::vector<float>& moves, bool hold = false, double t = 0.05) {
        // Both y and t accumulate, so moves are relative while the script holds absolute
        // positions. With moves {10, 10} the press is at 0.05 s on y 640, the moves at 0.10 and
        // 0.15 s reach 650 and 660, and the release comes at 0.20 s on 660.
        float y = kCentre;
        Json steps = Json::array({Json{{"t", t}, {"down", {x, y}}}});
        for (float dy : moves) steps.push_back({{"t", t += kGap}, {"move", {x, y += dy}}});
        if (!hold) steps.push_back({{"t", t + kGap}, {"up", {x, y}}});
        return steps;
    }
    // Plays a drag and steps until its last step is done.
    void Drag(float x, const std::vector<float>& moves, bool hold = false) {
        Play(WheelDrag(x, moves, hold));
        // With n moves the release falls at (n + 2) gaps, counting the initial 0.05 s as one; the
        // extra 0.05 s lets it be handled. Two moves wait 0.25 s for a release at 0.20 s. The wait
        // does not cover the glide, so tests step on before checking resting positions.
        StepSeconds(kGap * static_cast<double>(moves.size() + 2) + 0.05);
    }

    // Local to the wheel, where y 0 is the centre line and up is positive. The name must belong to
    // an object of the loaded scene.
    float Y(const std::string& symbol) { return Find(symbol)->transform().localPosition().y; }
    bool Shown(const std::string& indicator) { return Get<engine::SpriteRenderer>(indicator)->enabled(); }
    std::string Centre(const GModeSlotCodeUnit* wheel) {
        return wheel->NowCenter() ? wheel->NowCenter()->gameObject().name() : "";
    }
    // Follows the wheel's own list from top to bottom, which is rotated as symbols wrap round, and
    // not the order in the scene.
    Strings Order(const GModeSlotCodeUnit* wheel) {
        Strings out;
        for (const auto& s : wheel->Slots()) out.push_back(s->gameObject().name());
        return out;
    }

    GModeSlotCodeController* controller = nullptr;
    GModeSlotCodeUnit* w1 = nullptr;
    GModeSlotCodeUnit* w2 = nullptr;
};

struct ReleaseCase {
    const char* what;
    std::vector<float> moves;
    std::string centred;
    friend void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.what; }
};

class SlotCodeRelease : public SlotCodeTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(SlotCodeRelease, TheNearestSymbolGlidesOntoTheCentreLine) {
    const ReleaseCase& c = GetParam();
    Begin(controller);
    Drag(kW1, c.moves);
    // Checked before the glide has had its time, which shows that the choice is made at the
    // release and not on arrival.
    EXPECT_EQ(Centre(w1), c.centred) << "chosen at release";
    StepSeconds(1.0);

    EXPECT_EQ(Y(c.centred), 0.0f) << "the glide ends exactly on the line";
    // At rest the wheel holds two symbols above the centred one and two below, in wheel order.
    const int at = c.centred.back() - '0';
    // Adding 7 shifts by one full turn plus the two cells above the centre, so the remainder never
    // sees a negative number. With symbol 3 centred, symbol 0 gives 4 % 5 - 2 = 2 and sits at -4,
    // while symbol 1 gives 5 % 5 - 2 = -2 and sits at 4.
    for (int i = 0; i < 5; ++i) {
        const std::string s = "W1S" + std::to_string(i);
        EXPECT_EQ(Y(s), -2.0f * static_cast<float>((i - at + 7) % 5 - 2)) << s;
    }
    // Symbol 3 is the code of W1, so exactly one of tick and cross must show after the judgement.
    const bool right = c.centred == "W1S3";
    EXPECT_EQ(w1->IsFinish(), right);
    EXPECT_EQ(Shown("W1Tick"), right);
    EXPECT_EQ(Shown("W1Cross"), !right);
    EXPECT_TRUE(keys.empty()) << "W2 is still wrong";
}

// In both exact ties the symbol 1 unit above the line wins: 64 pixels up leave symbol 2 at +1 and
// symbol 3 at -1, and 64 down leave symbol 1 at +1 and symbol 2 at -1. The last case is 193
// pixels, 3.015625 units, which leaves symbol 3 at 1.015625 and symbol 4 nearer at -0.984375.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotCodeRelease,
    ::testing::Values(ReleaseCase{"up by half a pitch exactly: the tie goes to the lower cell",
                                  Repeat(10, 6, {4}), "W1S2"},
                      ReleaseCase{"up by a pixel more than half a pitch", Repeat(10, 6, {5}), "W1S3"},
                      ReleaseCase{"down by half a pitch exactly", Repeat(-10, 6, {-4}), "W1S1"},
                      ReleaseCase{"down by a pixel less than half a pitch", Repeat(-10, 6, {-3}), "W1S2"},
                      ReleaseCase{"a short drag glides back", {10, 10}, "W1S2"},
                      ReleaseCase{"up by one and a half pitches and a little, past the wrap-around",
                                  Repeat(10, 19, {3}), "W1S4"}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

class SlotCodeScroll : public SlotCodeTest, public ::testing::WithParamInterface<float> {};

// The turn carries symbol 3, the code of W1, across the line without locking the wheel, because a
// wheel is judged at release and not on the way.
TEST_P(SlotCodeScroll, AWholeTurnBringsTheSymbolsRoundInOrder) {
    Begin(controller);
    // 64 moves of 10 pixels: 10 units, five pitches, in one direction.
    Drag(kW1, Repeat(GetParam(), 64));
    StepSeconds(0.5);
    EXPECT_EQ(Order(w1), (Strings{"W1S0", "W1S1", "W1S2", "W1S3", "W1S4"}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Y("W1S" + std::to_string(i)), -2.0f * static_cast<float>(i - 2)) << i;
    EXPECT_EQ(Centre(w1), "W1S2");
    EXPECT_EQ(Vibrations(), std::vector<int>(64, 1)) << "every drag event";
    // The number of roller sounds is left open; the test asks for at least one and for no other
    // sound.
    const Strings sounds = Sounds();
    EXPECT_FALSE(sounds.empty());
    for (const std::string& s : sounds) EXPECT_EQ(s, "Common:roller");
}

INSTANTIATE_TEST_SUITE_P(Directions, SlotCodeScroll, ::testing::Values(10.0f, -10.0f));

TEST_F(SlotCodeTest, SymbolsScrolledOffTheTopComeBackAtTheBottom) {
    Begin(controller);
    // The drag is held so that no glide disturbs the positions. Symbol 0 would be at 4 + 4.0625
    // and symbol 1 at 2 + 4.0625; each is taken back by a whole turn of 10 units, to -1.9375 and
    // -3.9375.
    Drag(kW1, Repeat(10, 26), true);  // 4.0625 units up
    EXPECT_EQ(Order(w1), (Strings{"W1S2", "W1S3", "W1S4", "W1S0", "W1S1"}));
    EXPECT_FLOAT_EQ(Y("W1S0"), 4.0625f - 6.0f);
    EXPECT_FLOAT_EQ(Y("W1S1"), 4.0625f - 8.0f);
    EXPECT_FLOAT_EQ(Y("W1S2"), 4.0625f);
}

struct JerkCase {
    std::vector<float> moves;
    float offset;  // how far the symbols moved, in units
    int events;    // drag events
    friend void PrintTo(const JerkCase& c, std::ostream* os) {
        *os << c.moves.size() << " moves, " << c.offset;
    }
};

class SlotCodeJerk : public SlotCodeTest, public ::testing::WithParamInterface<JerkCase> {};

// The limit applies to each move on its own, in both directions, and the excess is dropped and not
// caught up later: {12, 7, -3} counts as 10 + 7 - 3 = 14 pixels, and {10, -200} as 10 - 10 = 0.
TEST_P(SlotCodeJerk, AMoveCountsAtMostTenPixels) {
    const JerkCase& c = GetParam();
    Begin(controller);
    Drag(kW1, c.moves, true);
    EXPECT_EQ(Y("W1S2"), c.offset);
    // The offsets stay too small to wrap a symbol, so symbol 0 keeps its distance of two pitches.
    EXPECT_EQ(Y("W1S0"), 4.0f + c.offset);
    EXPECT_EQ(Vibrations(), std::vector<int>(static_cast<std::size_t>(c.events), 1));
    EXPECT_FALSE(Shown("W1Tick")) << "no judgement while dragging";
    EXPECT_FALSE(Shown("W1Cross"));
    EXPECT_EQ(Y("W2S2"), 0.0f) << "the other wheel stays";
}

INSTANTIATE_TEST_SUITE_P(Cases, SlotCodeJerk,
                         ::testing::Values(JerkCase{{30}, 10 * kStep, 1}, JerkCase{{30, 130}, 20 * kStep, 2},
                                           JerkCase{{-50}, -10 * kStep, 1}, JerkCase{{10, -200}, 0.0f, 2},
                                           JerkCase{{12, 7, -3}, 14 * kStep, 3}));

TEST_F(SlotCodeTest, TheLastWheelEndsTheModeAtReleaseBeforeItsGlide) {
    // Starts far above any real position, so the check below fails if the callback never sets it.
    float w1SymbolAtEnd = 99;
    controller->Begin([&](const std::string& key) {
        keys.push_back(key);
        w1SymbolAtEnd = Y("W1S3");
    });
    // 110 pixels down bring symbol 1 from 2 to 0.28125, near enough to be chosen. The mode must go
    // on after this, since W1 is not yet on its code.
    Drag(kW2, Repeat(-10, 11));  // W2 to symbol 1, its code
    EXPECT_EQ(Centre(w2), "W2S1");
    EXPECT_TRUE(Shown("W2Tick"));
    EXPECT_TRUE(keys.empty());

    Drag(kW1, Repeat(10, 11));  // W1 to symbol 3, its code: 1.71875 up, 0.28 short of the line
    ASSERT_EQ(keys, Strings{""});
    EXPECT_LT(w1SymbolAtEnd, -0.2f) << "ended at the release, the glide just begun";
    EXPECT_EQ(ModeEnds(), Strings{"GModeSlotCodeController SlotCode "});
    auto begins = harness->TraceEvents("mode_begin");
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0]["mode"], "GModeSlotCodeController");
    EXPECT_EQ(begins[0]["object"], "SlotCode");
    // Drag events vibrate with strength 1 and the end of the mode with 2, so the last entry tells
    // that the end came after the drags.
    ASSERT_FALSE(Vibrations().empty());
    EXPECT_EQ(Vibrations().back(), 2);
    EXPECT_FALSE(controller->enabled());
    EXPECT_FALSE(w1->enabled()) << "wheels are off with the mode";
    EXPECT_FALSE(w2->enabled());

    // The wheels are disabled by now, so the glide must not depend on their being enabled.
    StepSeconds(0.5);
    EXPECT_EQ(Y("W1S3"), 0.0f) << "the glide goes on after the end";
    EXPECT_EQ(Y("W2S1"), 0.0f);
    Drag(kW2, {20, 20});
    EXPECT_EQ(Y("W2S1"), 0.0f) << "an ended mode takes no drags";
}

TEST_F(SlotCodeTest, AWheelOnItsCodeIsLockedWhileTheOthersTurn) {
    Begin(controller);
    Drag(kW1, Repeat(10, 11));
    StepSeconds(0.5);
    ASSERT_EQ(Centre(w1), "W1S3");
    ASSERT_EQ(Y("W1S3"), 0.0f);
    const std::size_t vibrations = Vibrations().size();

    Drag(kW1, Repeat(10, 4), true);
    EXPECT_EQ(Y("W1S3"), 0.0f);
    EXPECT_EQ(Vibrations().size(), vibrations) << "a locked wheel takes no drag events";
    EXPECT_TRUE(Shown("W1Tick"));
    // The drag above was held, so the pointer is lifted where it was left, 40 pixels above the
    // line. The release must not set the locked wheel moving either.
    Play(Json::array({Json{{"t", 0.02}, {"up", {kW1, kCentre + 40}}}}));
    StepSeconds(0.1);
    EXPECT_EQ(Y("W1S3"), 0.0f);

    // The lock belongs to the single wheel: W2 still follows 40 pixels, 0.625 units, and being
    // held it is not judged.
    Drag(kW2, Repeat(10, 4), true);
    EXPECT_EQ(Y("W2S2"), 40 * kStep);
    EXPECT_TRUE(keys.empty());
}

TEST_F(SlotCodeTest, GrabbingAGlidingWheelStopsItWhereItIs) {
    Begin(controller);
    // Both drags go into one script so that the second press comes at a fixed 0.15 s after the
    // release at 0.40 s, while the glide is still under way.
    Json steps = WheelDrag(kW1, Repeat(-10, 6));  // symbol 2 released 0.94 below the line: it glides up
    const Json grab = WheelDrag(kW1, Repeat(-10, 6), true, 0.55);
    steps.insert(steps.end(), grab.begin(), grab.end());
    Play(steps);

    StepSeconds(0.45);
    EXPECT_EQ(Centre(w1), "W1S2");
    const float released = Y("W1S2");
    StepSeconds(0.5);  // the grab and its moves are done by now
    const float grabbed = Y("W1S2");
    StepSeconds(0.3);
    EXPECT_EQ(Y("W1S2"), grabbed) << "the glide stopped at the grab";
    // Adding back the 60 pixels dragged after the grab gives the height at which the wheel was
    // caught; it must lie above the height just after the release.
    EXPECT_GT(grabbed + 60 * kStep, released) << "it had glided up until then";

    Play(Json::array({Json{{"t", 0.02}, {"up", {kW1, kCentre - 60}}}}));
    StepSeconds(1.0);
    // Those 60 pixels are 0.9375 units, less than half a pitch, yet symbol 1 wins because the
    // wheel was caught still below the line and the drag counts from there.
    EXPECT_EQ(Centre(w1), "W1S1") << "the nearest symbol from where it was grabbed";
    EXPECT_EQ(Y("W1S1"), 0.0f);
}

TEST_F(SlotCodeTest, WheelsTurnOnlyWhileTheModeRuns) {
    EXPECT_FALSE(controller->enabled()) << "off after its first frame";
    EXPECT_FALSE(w1->enabled());
    EXPECT_FALSE(Shown("W1Tick"));
    EXPECT_TRUE(Shown("W1Cross")) << "judged when made";
    // Without Begin the same drag has no effect and no vibration; repeated after Begin it moves
    // the wheel.
    Drag(kW1, Repeat(10, 5));
    EXPECT_EQ(Y("W1S2"), 0.0f);
    EXPECT_TRUE(Vibrations().empty());

    Begin(controller);
    EXPECT_TRUE(w1->enabled());
    EXPECT_TRUE(w2->enabled());
    Drag(kW1, Repeat(10, 5), true);
    EXPECT_EQ(Y("W1S2"), 50 * kStep);
}

TEST_F(SlotCodeTest, ABeginBeforeTheFirstFrameKeepsTheModeRunning) {
    Load("SlotCode");
    controller = GModeSlotCodeController::Instance();
    // Begin comes before any Step here, so the switch-off in the first frame must notice that the
    // mode is already running. Two steps carry it past that frame.
    Begin(controller);
    Step(2);
    EXPECT_TRUE(controller->enabled());
    w1 = Get<GModeSlotCodeUnit>("W1");
    EXPECT_TRUE(w1->enabled());
    Drag(kW1, Repeat(10, 3), true);
    EXPECT_EQ(Y("W1S2"), 30 * kStep);
}

struct PresetCase {
    int finish1, finish2;
    bool endsAtBegin;
    friend void PrintTo(const PresetCase& c, std::ostream* os) { *os << c.finish1 << ", " << c.finish2; }
};

class SlotCodePreset : public SlotCodeTest, public ::testing::WithParamInterface<PresetCase> {};

// Both wheels open on symbol 2. The codes are changed after loading, so Begin has to judge the
// wheels afresh, and with no Step in between it must call back before it returns.
TEST_P(SlotCodePreset, ACodeAlreadySetEndsTheModeAtBegin) {
    const PresetCase& c = GetParam();
    w1->m_FinishIndex = c.finish1;
    w2->m_FinishIndex = c.finish2;
    Begin(controller);
    EXPECT_EQ(keys, c.endsAtBegin ? Strings{""} : Strings{});
    EXPECT_EQ(controller->enabled(), !c.endsAtBegin);
    EXPECT_EQ(Vibrations(), c.endsAtBegin ? std::vector<int>{2} : std::vector<int>{});
}

// Each wheel is the wrong one once, so neither alone can end the mode.
INSTANTIATE_TEST_SUITE_P(Cases, SlotCodePreset,
                         ::testing::Values(PresetCase{2, 2, true}, PresetCase{2, 1, false},
                                           PresetCase{3, 2, false}));

struct LayoutCase {
    int start;
    int clamped;
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << "start " << c.start; }
};

class SlotCodeLayout : public SlotCodeTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SlotCodeLayout, TheAuthoringLayoutPutsTheStartSymbolOnTheLine) {
    const LayoutCase& c = GetParam();
    w1->m_StartIndex = c.start;
    // Displaces the symbol on all three axes, to show that the layout sets x and z back to 0 as
    // well as y.
    Find("W1S3")->transform().SetLocalPosition({0.4f, 7, 1});
    ASSERT_TRUE(w1->CallMethod("ApplyLayout")) << "tools call it by name";
    EXPECT_EQ(w1->m_StartIndex, c.clamped);
    for (int i = 0; i < 5; ++i) {
        const engine::Vector3 p = Find("W1S" + std::to_string(i))->transform().localPosition();
        // Unlike a wheel at rest after a drag, the layout does not wrap: with start 4, symbol 0
        // stands at 8 and symbol 4 at 0, with nothing below the line.
        EXPECT_EQ(p, (engine::Vector3{0, -2.0f * static_cast<float>(i - c.clamped), 0})) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SlotCodeLayout,
                         ::testing::Values(LayoutCase{0, 0}, LayoutCase{2, 2}, LayoutCase{4, 4},
                                           LayoutCase{9, 4}, LayoutCase{-3, 0}));

struct BadWheelCase {
    // Spliced into the component's JSON object right after its type, so it holds bare members
    // without the outer braces.
    const char* fields;  // the wheel's fields
    const char* error;
    bool opens;  // whether the wheel can still be set to its code
    friend void PrintTo(const BadWheelCase& c, std::ostream* os) { *os << c.error; }
};

class SlotCodeBadWheel : public SlotCodeTest, public ::testing::WithParamInterface<BadWheelCase> {};

TEST_P(SlotCodeBadWheel, IsLoggedAndTakesDragsWithoutHarm) {
    const BadWheelCase& c = GetParam();
    // The camera and the wheel's x match the other fixture scene, so kW1 hits this wheel too.
    // Symbols 2 units apart agree with a spacing of 1 between symbols 1 unit high.
    assets.Write("Scenes/BadWheel.scene.json", std::string(R"({"objects": [
        {"id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 6.4}]},
        {"id": 2, "name": "Lock", "components": [{"type": "GModeSlotCodeController", "m_Units": [{"ref": 3}]}],
         "children": [{"id": 3, "name": "Wheel", "position": [-1.5, 0, 0],
           "components": [{"type": "BoxCollider2D", "size": [1.2, 10]}, {"type": "GModeSlotCodeUnit", )") +
                                                   c.fields + R"(}],
           "children": [{"id": 4, "name": "S0", "position": [0, 2, 0],
                         "components": [{"type": "SpriteRenderer", "sprite": "Texture/ModesLink/Symbol0"}]},
                        {"id": 5, "name": "S1", "position": [0, 0, 0],
                         "components": [{"type": "SpriteRenderer", "sprite": "Texture/ModesLink/Symbol1"}]},
                        {"id": 6, "name": "S2", "position": [0, -2, 0],
                         "components": [{"type": "SpriteRenderer", "sprite": "Texture/ModesLink/Symbol2"}]}]}]}]})");
    Load("BadWheel");
    Step();
    EXPECT_EQ(log.Count(engine::LogType::Error, c.error), 1) << c.fields;
    // Cleared so that the expected error does not fail TearDown, and so that the last check sees
    // just what the drag logged.
    log.Clear();
    Begin(GModeSlotCodeController::Instance());
    // A nudge: the symbol nearest the line is chosen at release, whatever the start said.
    Drag(kW1, {10, 10});
    StepSeconds(1.0);
    EXPECT_EQ(keys.size(), c.opens ? 1u : 0u) << "a wheel without a code never opens the lock";
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

// In the first case only the start is out of range: the 20-pixel nudge leaves S1 nearest the line,
// and its index 1 is the code. In the second, the indices run from 0 to 2 and can never equal 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotCodeBadWheel,
    ::testing::Values(
        BadWheelCase{
            R"("m_Slots": [{"ref": 4}, {"ref": 5}, {"ref": 6}], "m_StartIndex": 5, "m_FinishIndex": 1, "m_Spacing": 1)",
            "m_StartIndex 5 is outside m_Slots", true},
        BadWheelCase{
            R"("m_Slots": [{"ref": 4}, {"ref": 5}, {"ref": 6}], "m_StartIndex": 1, "m_FinishIndex": 3, "m_Spacing": 1)",
            "m_FinishIndex 3 is outside m_Slots", false},
        BadWheelCase{R"("m_Slots": [], "m_FinishIndex": 0)", "m_Slots is empty", false}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

}  // namespace
}  // namespace modes_link_testing
