// Multi-touch: two buttons, each pushing its stone 3 up (moveSpeed 0.5: the whole way takes 2 s of
// holding; a stone closer than 0.5 to its target is finished for good).
#include <SDL2/SDL.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Letterbox.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WindowInput.h"
#include "game/modes_tap/ModesTapFixture.h"
#include "modes/GModeMultiTouchController.h"
#include "modes/GModeMultiTouchUnit.h"

namespace modes_tap_testing {
namespace {

// Both sides of each test use this scene's own objects: ButtonA moves StoneA and ButtonB moves
// StoneB, each stone starting at y 0.
constexpr const char* kScene = "ModesTapMultiTouch";

// Loads a fresh scene for each test but leaves the mode not begun, so a test can look at the idle
// state first. The three pointers refer to components of the loaded scene.
class MultiTouchTest : public ModesTapFixture {
protected:
    void SetUp() override {
        ModesTapFixture::SetUp();
        Load(kScene);
        mode = Get<rv::GModeMultiTouchController>("MultiTouch");
        a = Get<rv::GModeMultiTouchUnit>("ButtonA");
        b = Get<rv::GModeMultiTouchUnit>("ButtonB");
    }
    float StoneY(const char* name) { return Find(name)->transform().position().y; }
    // Compares the sprite on show with the pressed one. This is the look only and can differ from
    // IsPress: a finished unit keeps the pressed sprite after its finger is lifted.
    bool Pressed(rv::GModeMultiTouchUnit* unit) {
        return unit->GetComponent<engine::SpriteRenderer>()->sprite == unit->spritePress;
    }
    // Frames that asked for a vibration since `since`.
    int VibrationsAfter(std::uint64_t since) {
        // The comparison is strict, so a vibration asked for in frame `since` itself is not
        // counted.
        int n = 0;
        for (const Json& e : harness->TraceEvents("native"))
            if (e["call"] == "PlayUIImpactFeedback" && e["frame"].get<std::uint64_t>() > since) ++n;
        return n;
    }

    rv::GModeMultiTouchController* mode = nullptr;
    rv::GModeMultiTouchUnit* a = nullptr;
    rv::GModeMultiTouchUnit* b = nullptr;
};

TEST_F(MultiTouchTest, NothingAnswersBeforeBegin) {
    EXPECT_FALSE(mode->enabled());
    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    // The hold lasts from 0.1 to 1.1 s, so the 1.5 s below cover the press, the hold and the
    // release.
    Play(R"([{"t": 0.1, "hold": "ButtonA", "seconds": 1}])");
    harness->StepSeconds(1.5);
    EXPECT_FLOAT_EQ(StoneY("StoneA"), 0.0f);
    EXPECT_TRUE(finishes.empty());
}

TEST_F(MultiTouchTest, TwoFingersHoldBothButtonsAndTheModeEndsWithTheLastStone) {
    Begin(*mode);
    EXPECT_TRUE(engine::Input::multiTouchEnabled()) << "on while the mode runs";
    // A is held from 0.2 to 3.2 s and B from 0.6 to 3.6 s. At 3 units in 2 s a stone needs about
    // 1.7 s to come within 0.5 of its target, so both finish while still held, A first.
    Play(R"([{"t": 0.2, "hold": "ButtonA", "seconds": 3, "finger": 0},
             {"t": 0.6, "hold": "ButtonB", "seconds": 3, "finger": 1}])");
    StepUntil(1.0);
    EXPECT_TRUE(a->IsPress() && b->IsPress()) << "both held at once";
    EXPECT_GT(StoneY("StoneA"), 0.9f);
    EXPECT_GT(StoneY("StoneB"), 0.3f);
    EXPECT_TRUE(Pressed(a) && Pressed(b));
    EXPECT_GT(VibrationsAfter(0), 0);
    auto sounds = harness->TraceEvents("sound");
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(),
                            [](const Json& e) { return e["key"] == "Common:stonedoor"; }));

    // The frame in which each unit first reports finished; the mode ends in the later one.
    std::optional<std::uint64_t> finishedA, finishedB;
    // Steps one frame at a time so that the first finished frame of each unit is caught. The body
    // runs to its end even in the step that fills `finishes`, so the last unit's frame is noted
    // too. The 4 s limit stops the loop if the mode never ends.
    while (finishes.empty() && now() < 4.0) {
        harness->Step();
        if (!finishedA && a->IsFinish()) finishedA = frame();
        if (!finishedB && b->IsFinish()) finishedB = frame();
    }
    ASSERT_TRUE(finishedA && finishedB);
    EXPECT_LT(*finishedA, *finishedB);
    ASSERT_EQ(Keys(), std::vector<std::string>{""});
    EXPECT_EQ(finishes[0].frame, *finishedB) << "ends in the frame the last stone arrives";
    EXPECT_TRUE(mode->IsFinish());
    EXPECT_FALSE(engine::Input::multiTouchEnabled()) << "off again after End";
    EXPECT_EQ(ModeEnds(), std::vector<Json>{EndLine("GModeMultiTouchController", "MultiTouch", "")});

    // Finished stones keep going to their targets and the buttons keep their pressed look, held or not.
    harness->StepSeconds(3.0);
    // By now both holds have run out, so the stones covered the last stretch without a finger on
    // the buttons.
    EXPECT_FALSE(a->IsPress() || b->IsPress());
    EXPECT_NEAR(StoneY("StoneA"), 3.0f, 1e-4f);
    EXPECT_NEAR(StoneY("StoneB"), 3.0f, 1e-4f);
    EXPECT_TRUE(Pressed(a) && Pressed(b));
}

TEST_F(MultiTouchTest, AnEarlyReleaseSlidesTheStoneBackFromWhereItIs) {
    Begin(*mode);
    Play(R"([{"t": 0.2, "hold": "ButtonA", "seconds": 0.8}])");
    while (a->IsPress() || now() < 0.5) harness->Step();
    // The loop above also waits for 0.5 s because IsPress is false before the press at 0.2 s as
    // well; without that it would stop at once. This is the first frame in which the button is
    // seen released.
    const std::uint64_t released = frame();
    const float atRelease = StoneY("StoneA");
    // About 0.8 s of holding gives 1.2 of the 3 units, still 1.8 short of the target and so well
    // outside the 0.5 that finishes a stone.
    EXPECT_GT(atRelease, 1.0f);
    EXPECT_FALSE(a->IsFinish());
    harness->Step();
    EXPECT_NEAR(StoneY("StoneA"), atRelease, 0.05f) << "from where it is, not from where the press began";
    EXPECT_LT(StoneY("StoneA"), atRelease);
    EXPECT_FALSE(Pressed(a));
    harness->StepSeconds(2.5);
    EXPECT_FLOAT_EQ(StoneY("StoneA"), 0.0f) << "back at the start";
    EXPECT_EQ(VibrationsAfter(released), 0) << "no feedback once let go";
    EXPECT_TRUE(finishes.empty());
    EXPECT_TRUE(engine::Input::multiTouchEnabled()) << "still running";
}

// On the desktop: the left button holds one button while a right click leaves a second finger on the
// other, through the window's event translation.
TEST_F(MultiTouchTest, TheMouseSecondFingerHoldsTheOtherButton) {
    engine::WindowInput window(engine::Letterbox(720, 1280, 720, 1280));
    engine::Engine& e = harness->engine();
    auto windowPoint = [&](const char* name) {
        const auto p = e.events().ScreenPointOf(*Find(name));
        EXPECT_TRUE(p.has_value()) << name;
        // Screen points count y upwards and window events count it downwards: a screen y of 1000
        // becomes 280. A missing point fails the expectation above and yields a zero vector
        // instead of reading an empty optional.
        return p ? engine::Vector2{p->x, 1280.0f - p->y} : engine::Vector2{};
    };
    // Sends only the button-down event. Without a matching up event the left button stays held for
    // the rest of the test.
    auto click = [&](Uint8 button, engine::Vector2 at) {
        SDL_Event ev{};
        ev.type = SDL_MOUSEBUTTONDOWN;
        ev.button.button = button;
        ev.button.x = static_cast<int>(at.x);
        ev.button.y = static_cast<int>(at.y);
        window.Handle(ev, e);
    };
    Begin(*mode);
    harness->Step();
    // The second finger goes down before the left button, so it does not depend on a first finger
    // being there.
    click(SDL_BUTTON_RIGHT, windowPoint("ButtonB"));
    click(SDL_BUTTON_LEFT, windowPoint("ButtonA"));
    harness->StepSeconds(1.0);
    EXPECT_TRUE(a->IsPress() && b->IsPress());
    EXPECT_GT(StoneY("StoneA"), 1.0f);
    EXPECT_GT(StoneY("StoneB"), 1.0f);
    click(SDL_BUTTON_RIGHT, windowPoint("ButtonA"));  // lifts the second finger where it was
    harness->Step(2);
    EXPECT_FALSE(b->IsPress());
    // The right click landed on ButtonA, yet A stays pressed: the click only lifted the finger
    // from B.
    EXPECT_TRUE(a->IsPress());
}

}  // namespace
}  // namespace modes_tap_testing
