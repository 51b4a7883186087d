// The mouse's second finger: a right-button press puts a finger down at the pointer and leaves it
// there until the next right-button press, beside the left button's finger 0 and any touch fingers.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/render/Letterbox.h"
#include "engine/render/WindowInput.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;

// Feeds hand-built SDL mouse and touch events through WindowInput into a harness engine and checks
// which numbered fingers its input then reports. The event helpers only hand events over; their
// effect is read after Frame() begins an input frame, so each check follows the order events,
// Frame(), FingerOf(). The 360x640 window shows a 720x1280 logical screen, so a window point
// doubles and its y turns over: (90, 160) becomes (180, 1280 - 320) = (180, 960).
class SecondFinger : public testing::Test {
protected:
    // A window of half the logical size: window pixels count double.
    SecondFinger() : input_(Letterbox(360, 640, 720, 1280)) {}

    // The zeroed event leaves which at 0, an ordinary mouse, so the press is not taken for one
    // that SDL made from a touch. x and y are window pixels.
    void Button(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        input_.Handle(e, h_.engine());
    }
    void Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        input_.Handle(e, h_.engine());
    }
    // x and y are fractions of the window, as SDL reports touches, not pixels: 0.25, 0.25 lands at
    // logical (180, 960).
    void Touch(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input_.Handle(e, h_.engine());
    }
    // Moves input on by one frame of 1/60 second without stepping the rest of the engine. Phases
    // such as Began last for one such frame, so the number of calls matters.
    InputState& Frame() {
        h_.engine().input().BeginFrame(1.0f / 60);
        return h_.engine().input();
    }
    // Looks a finger up by number, since its place in the list is not fixed. The type is written
    // engine::Touch because the fixture's own Touch method hides the plain name here.
    std::optional<engine::Touch> FingerOf(int id) {
        for (const engine::Touch& t : h_.engine().input().allTouches()) {
            if (t.fingerId == id) return t;
        }
        return std::nullopt;
    }

    testing_support::EngineHarness h_;
    WindowInput input_;
};

TEST_F(SecondFinger, RightPressesPutAFingerDownAndLiftItWhereItWas) {
    // Each row is one frame: what the mouse does, then which fingers are down and in what phase.
    struct Row {
        const char* what;
        std::vector<std::pair<Uint32, Uint8>> buttons;  // at the pointer
        std::optional<std::pair<int, int>> moveTo;      // window pixels, before the buttons
        std::optional<TouchPhase> second;               // finger 1, if down
        std::optional<TouchPhase> first;                // finger 0, if down
    };
    const Row rows[] = {
        {"right press puts finger 1 down",
         {{SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT}},
         std::pair{90, 160},
         TouchPhase::Began,
         std::nullopt},
        {"right release does nothing",
         {{SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT}},
         std::nullopt,
         TouchPhase::Stationary,
         std::nullopt},
        {"the mouse moves away, the finger stays",
         {},
         std::pair{300, 500},
         TouchPhase::Stationary,
         std::nullopt},
        {"the left button is finger 0 beside it",
         {{SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT}},
         std::nullopt,
         TouchPhase::Stationary,
         TouchPhase::Began},
        {"a left drag moves only finger 0",
         {},
         std::pair{310, 520},
         TouchPhase::Stationary,
         TouchPhase::Moved},
        {"the left release ends finger 0",
         {{SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT}},
         std::nullopt,
         TouchPhase::Stationary,
         TouchPhase::Ended},
        {"the next right press lifts finger 1",
         {{SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT}},
         std::pair{10, 10},
         TouchPhase::Ended,
         std::nullopt},
        {"then nothing is down",
         {{SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT}},
         std::nullopt,
         std::nullopt,
         std::nullopt},
    };
    // Kept across rows: a row without moveTo presses where the last move left the mouse, so the
    // left press in the fourth row lands at (300, 500).
    std::pair<int, int> pointer{0, 0};
    for (const Row& r : rows) {
        // The move goes first so that a press in the same row happens at the new place.
        if (r.moveTo) {
            pointer = *r.moveTo;
            Motion(pointer.first, pointer.second);
        }
        for (const auto& [type, button] : r.buttons) Button(type, button, pointer.first, pointer.second);
        Frame();
        const auto second = FingerOf(1);
        const auto first = FingerOf(0);
        // Presence is asserted before the phases are compared; a mismatch ends the test here, so
        // the expected optional is never read while empty.
        ASSERT_EQ(second.has_value(), r.second.has_value()) << r.what;
        ASSERT_EQ(first.has_value(), r.first.has_value()) << r.what;
        if (second) {
            EXPECT_EQ(second->phase, *r.second) << r.what;
            // Checked in each row where finger 1 is down, the lifting one included: that press
            // comes at window (10, 10), yet the finger still ends at (180, 960).
            EXPECT_EQ(second->position, (Vector2{180, 960})) << r.what << ": where the right press was";
        }
        if (first) {
            EXPECT_EQ(first->phase, *r.first) << r.what;
        }
    }
    EXPECT_FALSE(h_.engine().input().GetMouseButton(0))
        << "the right button never counts as the mouse button";
}

TEST_F(SecondFinger, PressAndLiftInOneFrameAreSeenOverTwo) {
    Motion(180, 320);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 180, 320);
    // The same press again is the lift. Both arrive before one Frame(), so the lift has to wait a
    // frame or the game would never see the finger begin.
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 180, 320);
    Frame();
    ASSERT_TRUE(FingerOf(1).has_value());
    EXPECT_EQ(FingerOf(1)->phase, TouchPhase::Began);
    Frame();
    ASSERT_TRUE(FingerOf(1).has_value());
    EXPECT_EQ(FingerOf(1)->phase, TouchPhase::Ended);
    Frame();
    EXPECT_FALSE(FingerOf(1).has_value());
}

TEST_F(SecondFinger, SharesTheFingerNumbersWithTouches) {
    // A touch holds 1: the right button takes 2; a touch while it is held skips 2.
    Touch(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 40, 40);
    Touch(SDL_FINGERDOWN, 78, 0.25f, 0.25f);
    Frame();
    // Touch 77 is finger 1, the right button finger 2 and touch 78 finger 3. The button's window
    // (40, 40) gives logical (80, 1280 - 80) = (80, 1200).
    ASSERT_TRUE(FingerOf(1) && FingerOf(2) && FingerOf(3));
    EXPECT_EQ(FingerOf(1)->position, (Vector2{360, 640}));
    EXPECT_EQ(FingerOf(2)->position, (Vector2{80, 1200}));
    EXPECT_EQ(FingerOf(3)->position, (Vector2{180, 960}));
    // Touch 1 lifts; the right button lifts finger 2, not the touch that took 1's place.
    Touch(SDL_FINGERUP, 77, 0.5f, 0.5f);
    // This frame lets finger 1 end before touch 79 arrives and takes the free number.
    Frame();
    Touch(SDL_FINGERDOWN, 79, 0.75f, 0.75f);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 300, 300);
    Frame();
    ASSERT_TRUE(FingerOf(1) && FingerOf(2) && FingerOf(3));
    // Began shows that finger 1 is now the new touch 79, while finger 2 ends where it was put down
    // and not at the (300, 300) of the lifting press.
    EXPECT_EQ(FingerOf(1)->phase, TouchPhase::Began);
    EXPECT_EQ(FingerOf(2)->phase, TouchPhase::Ended);
    EXPECT_EQ(FingerOf(2)->position, (Vector2{80, 1200}));
    EXPECT_EQ(FingerOf(3)->phase, TouchPhase::Stationary);
}

TEST_F(SecondFinger, MouseEventsMadeFromTouchesAreLeftAlone) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    // This id is how SDL marks mouse events it makes from touches. The touch events already carry
    // that finger, so taking this press too would count it twice.
    e.button.which = SDL_TOUCH_MOUSEID;
    input_.Handle(e, h_.engine());
    Frame();
    // A right-button finger would stay down until another press, so it would still be in the list
    // after the second frame.
    Frame();
    EXPECT_TRUE(h_.engine().input().allTouches().empty());
}

}  // namespace
