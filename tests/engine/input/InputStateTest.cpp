// Pointer and touch state per frame: phases, the mouse as finger 0, taps within one frame, multi-touch.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "support/EngineHarness.h"

namespace {

using engine::InputState;
using engine::PointerInput;
using engine::TouchPhase;
using engine::Vector2;
using K = PointerInput::Kind;

// Push only hands the event over; each test calls Frame, a frame of 0.02 seconds, before it reads
// the outcome, because phases and button edges are worked out per frame.
class Pointers : public ::testing::Test {
protected:
    void Push(K kind, int finger, float x, float y) { in.Push({kind, finger, {x, y}}); }
    void Frame() { in.BeginFrame(0.02f); }
    InputState in;
};

TEST_F(Pointers, MouseIsFingerZeroThroughAPress) {
    Push(K::Down, 0, 10, 20);
    Frame();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.mousePosition(), Vector2(10, 20));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).position, Vector2(10, 20));

    Frame();
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);

    // Two moves in one frame fold into one Moved phase. The delta runs from the last frame's
    // position to the newest one, (18, 24) - (10, 20) = (8, 4), while rawPosition stays at the
    // point of the press.
    Push(K::Move, 0, 15, 20);
    Push(K::Move, 0, 18, 24);
    Frame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(8, 4));
    EXPECT_EQ(in.GetTouch(0).rawPosition, Vector2(10, 20));
    EXPECT_EQ(in.mousePosition(), Vector2(18, 24));

    // An ended touch stays listed for the one frame that reports Ended, with the position of the
    // Up, and is gone in the next.
    Push(K::Up, 0, 19, 24);
    Frame();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.mousePosition(), Vector2(19, 24));

    Frame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(1));
}

TEST_F(Pointers, DownAndUpInOneFrameAreSeenInTwoFrames) {
    Push(K::Down, 0, 5, 5);
    Push(K::Move, 0, 6, 5);
    // A frame can show one phase per touch, so this Up waits for the second frame. The Move before
    // it still joins the first, which therefore reads Began at (6, 5); Ended follows at (7, 5).
    Push(K::Up, 0, 7, 5);
    Frame();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).position, Vector2(6, 5));
    Frame();
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(0).position, Vector2(7, 5));
    Frame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(Pointers, TwoTapsInOneFrameAreSeenAsTwoTaps) {
    // All four events are queued before the first frame. They come out one per frame, so the fifth
    // frame has no touch left.
    for (int i = 0; i < 2; ++i) {
        Push(K::Down, 0, 1, 1);
        Push(K::Up, 0, 1, 1);
    }
    std::vector<TouchPhase> phases;
    for (int i = 0; i < 5; ++i) {
        Frame();
        // Canceled stands for "no touch" in this list; no Cancel is pushed here, so the two cannot
        // be mixed up.
        phases.push_back(in.touchCount() ? in.GetTouch(0).phase : TouchPhase::Canceled);
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began,
                                               TouchPhase::Ended, TouchPhase::Canceled}));
}

TEST_F(Pointers, HoverMovesTheMouseWithoutATouch) {
    // No Down came before this Move, so it changes the mouse position and starts no touch.
    Push(K::Move, 0, 30, 40);
    Frame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_EQ(in.mousePosition(), Vector2(30, 40));
}

TEST_F(Pointers, CancelEndsATouch) {
    Push(K::Down, 0, 1, 1);
    Frame();
    // Like an Up, a Cancel releases the button at once but keeps the touch listed for one more
    // frame, so that readers can see how it ended.
    Push(K::Cancel, 0, 2, 1);
    Frame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(in.GetMouseButton(0));
    Frame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(Pointers, MultiTouchIsOffUnlessSwitchedOn) {
    EXPECT_FALSE(in.multiTouchEnabled);
    // Finger 3 goes down before finger 1, which shows that touches are ordered by press and not by
    // id.
    Push(K::Down, 3, 100, 100);
    Push(K::Down, 1, 200, 200);
    Frame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 3);  // the first finger down
    // The switch limits what touchCount reports, not what is tracked. Both fingers are held
    // already, so the second shows up in the next frame without a new press.
    EXPECT_EQ(in.allTouches().size(), 2u);
    // Only finger 0 drives the mouse button, and neither finger here is 0.
    EXPECT_FALSE(in.GetMouseButton(0));
    in.multiTouchEnabled = true;
    Frame();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(1).fingerId, 1);
}

TEST(InputFacade, ReadsTheRunningEnginesState) {
    // The facade's functions are static and read the running engine, so the harness has to exist
    // before the first call.
    testing_support::EngineHarness h;
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    h.engine().input().Push({K::Down, 0, {7, 8}});
    h.Step();
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_EQ(engine::Input::mousePosition(), Vector2(7, 8));
    EXPECT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(engine::Input::GetTouch(5).fingerId, 0);  // out of range: an empty touch
    engine::Input::SetMultiTouchEnabled(true);
    EXPECT_TRUE(h.engine().input().multiTouchEnabled);
}

}  // namespace
