// Pointer events: which object hears what, in which order, and when a press becomes a click or a drag.
#include <gtest/gtest.h>

#include "DragLog.h"
#include "PointerLog.h"
#include "ScreenBox.h"
#include "ScreenBoxRaycaster.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputState.h"
#include "engine/view/Camera.h"
#include "support/EngineHarness.h"

namespace {

using engine::Object;
using engine::Vector2;
using input_tests::DragLog;
using input_tests::PointerLog;
using input_tests::ScreenBox;
using input_tests::ScreenBoxRaycaster;
using K = engine::PointerInput::Kind;
using Log = std::vector<std::string>;

// A main camera with ortho size 6.4 on the 720 x 1280 screen: 100 pixels a world unit, the world
// origin at the screen's centre (360, 640).
class Events : public ::testing::Test {
protected:
    // The camera stands 10 units in front of the z = 0 plane where the boxes lie, and its tag lets
    // Camera::main() find it. The raycaster starts with the 2D priority, which one test sets
    // against a UI raycaster.
    void SetUp() override {
        Object* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetLocalPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>();
        raycaster = cam->AddComponent<ScreenBoxRaycaster>();
        raycaster->priorityValue = engine::Raycaster::k2DPriority;
    }
    // A box of 1 x 1 world units at (x, y), with a PointerLog unless asked otherwise.
    Object* Box(const std::string& name, float x, float y, int sort = 0, Object* parent = nullptr,
                bool log = true) {
        // The parent is given first and the world position set afterwards, so x and y are world
        // coordinates whatever the parent's pose.
        Object* o = world.CreateObject(name, parent ? &parent->transform() : nullptr);
        o->transform().SetPosition({x, y, 0});
        o->AddComponent<ScreenBox>()->sort = sort;
        if (log) o->AddComponent<PointerLog>();
        return o;
    }
    // Converts a point on the world plane to pixels, with y growing upwards: (1.5, -2) becomes
    // (510, 440).
    static Vector2 Screen(float x, float y) { return {360 + 100 * x, 640 + 100 * y}; }
    // Only queues the input. Handlers hear of it during a later step, so a test pushes first and
    // then calls Frame.
    void Push(K kind, int finger, Vector2 at) { h.engine().input().Push({kind, finger, at}); }
    // Clears the trace before stepping, so the result holds just the marks of this one frame, in
    // the order they were made.
    Log Frame() {
        h.ClearTrace();
        h.Step();
        return h.Hooks();
    }

    // The harness must stay declared before world and events, as members are initialised in that
    // order and both references are taken from its engine.
    testing_support::EngineHarness h{RV_TEST_FIXTURES, 50};
    engine::World& world = h.engine().world();
    engine::EventSystem& events = h.engine().events();
    ScreenBoxRaycaster* raycaster = nullptr;
};

TEST_F(Events, CameraPutsWorldUnitsOnScreenPixels) {
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    engine::Vector3 p = cam->WorldToScreenPoint({1.5f, -2, 0});
    EXPECT_NEAR(p.x, 510, 1e-3);
    EXPECT_NEAR(p.y, 440, 1e-3);
    // The z of a screen point is the distance from the camera, and ScreenToWorldPoint needs it
    // back to find the plane: pixel (0, 0) at z = 10 is (-360 / 100, -640 / 100) in the world.
    EXPECT_NEAR(p.z, 10, 1e-3);
    engine::Vector3 w = cam->ScreenToWorldPoint({0, 0, 10});
    EXPECT_NEAR(w.x, -3.6, 1e-4);
    EXPECT_NEAR(w.y, -6.4, 1e-4);
    Object* a = Box("A", -2, 3);
    auto s = events.ScreenPointOf(*a);
    ASSERT_TRUE(s.has_value());
    EXPECT_NEAR(s->x, 160, 1e-3);
    EXPECT_NEAR(s->y, 940, 1e-3);
}

// Press and release are queued together, yet the release waits for the next frame, so even the
// quickest tap is held down for one frame.
TEST_F(Events, TapPressesThisFrameAndClicksWhenReleased) {
    Box("A", 0, 0);
    Frame();
    Push(K::Down, 0, Screen(0, 0));
    Push(K::Up, 0, Screen(0.1f, 0));
    EXPECT_EQ(Frame(), Log({"A.enter", "A.down"}));
    EXPECT_TRUE(events.IsPointerOverGameObject());
    EXPECT_EQ(Frame(), Log({"A.up", "A.click"}));
    // The mouse stays over it afterwards.
    EXPECT_EQ(Frame(), Log{});
    EXPECT_TRUE(events.IsPointerOverGameObject());
    // Finger 0 acts as the mouse: lifting it does not end the hover, only moving off the box does.
    Push(K::Move, 0, Screen(3, 3));
    EXPECT_EQ(Frame(), Log({"A.exit"}));
    EXPECT_FALSE(events.IsPointerOverGameObject());
}

// A lifted touch is no longer anywhere, so its exit follows the click at once.
// IsPointerOverGameObject without an argument asks about the mouse, which this finger does not
// affect.
TEST_F(Events, FingerOtherThanTheMouseLeavesWhenLifted) {
    h.engine().input().multiTouchEnabled = true;
    Box("A", 0, 0);
    Push(K::Down, 2, Screen(0, 0));
    EXPECT_EQ(Frame(), Log({"A.enter", "A.down"}));
    EXPECT_TRUE(events.IsPointerOverGameObject(2));
    EXPECT_FALSE(events.IsPointerOverGameObject());
    Push(K::Up, 2, Screen(0, 0));
    EXPECT_EQ(Frame(), Log({"A.up", "A.click", "A.exit"}));
    EXPECT_FALSE(events.IsPointerOverGameObject(2));
}

// The release belongs to the pressed object: A hears it though the pointer is over B, and B hears
// neither an up nor a click.
TEST_F(Events, ReleaseOverAnotherObjectIsNoClick) {
    Box("A", 0, 0);
    Box("B", 2, 0);
    Push(K::Down, 0, Screen(0, 0));
    EXPECT_EQ(Frame(), Log({"A.enter", "A.down"}));
    Push(K::Move, 0, Screen(2, 0));
    EXPECT_EQ(Frame(), Log({"A.exit", "B.enter"}));
    Push(K::Up, 0, Screen(2, 0));
    EXPECT_EQ(Frame(), Log({"A.up"}));
}

// Leaving the pressed object does not cancel the press; what counts is where the pointer is at the
// release.
TEST_F(Events, ReleaseBackOverThePressedObjectClicks) {
    Box("A", 0, 0);
    Push(K::Down, 0, Screen(0, 0));
    Frame();
    Push(K::Move, 0, Screen(2, 0));
    EXPECT_EQ(Frame(), Log({"A.exit"}));
    Push(K::Move, 0, Screen(0.2f, 0));
    EXPECT_EQ(Frame(), Log({"A.enter"}));
    Push(K::Up, 0, Screen(0.2f, 0));
    EXPECT_EQ(Frame(), Log({"A.up", "A.click"}));
}

struct ThresholdCase {
    float distance;  // pixels moved while pressed
    bool drags;
};

class DragThreshold : public Events, public ::testing::WithParamInterface<ThresholdCase> {};

// A handles both press and drag. The cases lie on either side of the limit: 9.9 pixels is no drag,
// and exactly 10 is one. Even 30 pixels stay within the box, which reaches 50 from its centre, so
// no exit shows up in the logs.
TEST_P(DragThreshold, DragBeginsAtTenPixels) {
    Object* a = Box("A", 0, 0);
    DragLog* drag = a->AddComponent<DragLog>();
    const Vector2 start = Screen(0, 0);
    Push(K::Down, 0, start);
    EXPECT_EQ(Frame(), Log({"A.enter", "A.down"}));
    Push(K::Move, 0, start + Vector2(0, GetParam().distance));
    EXPECT_EQ(Frame(), GetParam().drags ? Log({"A.beginDrag", "A.drag"}) : Log{});
    Push(K::Up, 0, start + Vector2(0, GetParam().distance));
    // The pressed object took the drag itself, so its release over it still clicks.
    EXPECT_EQ(Frame(), GetParam().drags ? Log({"A.up", "A.click", "A.endDrag"}) : Log({"A.up", "A.click"}));
    // The release is at the same point as the move, so the position is the same whether taken from
    // the drag or its end.
    if (GetParam().drags) {
        EXPECT_EQ(drag->lastPosition, start + Vector2(0, GetParam().distance));
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, DragThreshold,
                         ::testing::Values(ThresholdCase{9.9f, false}, ThresholdCase{10.0f, true},
                                           ThresholdCase{30.0f, true}));

// Panel has no box of its own; it is found as the drag handler above the box that was hit. Since
// it is not the pressed object, Item gets its up early, between beginDrag and the first drag, and
// no click follows.
TEST_F(Events, DragTakenByAnAncestorCancelsThePressAndItsClick) {
    Object* panel = world.CreateObject("Panel");
    panel->AddComponent<DragLog>();
    Box("Item", 0, 0, 0, panel);
    Push(K::Down, 0, Screen(0, 0));
    EXPECT_EQ(Frame(), Log({"Item.enter", "Item.down"}));
    Push(K::Move, 0, Screen(0, 0.3f));
    EXPECT_EQ(Frame(), Log({"Panel.beginDrag", "Item.up", "Panel.drag"}));
    // Back to 10 pixels from the start: once begun, a drag goes on however close the pointer
    // returns.
    Push(K::Move, 0, Screen(0, 0.1f));
    EXPECT_EQ(Frame(), Log({"Panel.drag"}));
    Push(K::Up, 0, Screen(0, 0.1f));
    EXPECT_EQ(Frame(), Log({"Panel.endDrag"}));
}

// The ray hits Icon's box in both taps. With Icon's log disabled the search goes on to the parent,
// so Button takes the whole tap.
TEST_F(Events, HandlersAreFoundUpTheHierarchyAndMustBeEnabled) {
    Object* button = world.CreateObject("Button");
    button->AddComponent<PointerLog>();
    Object* icon = Box("Icon", 0, 0, 0, button);
    icon->GetComponent<PointerLog>()->SetEnabled(false);
    Push(K::Down, 0, Screen(0, 0));
    Push(K::Up, 0, Screen(0, 0));
    EXPECT_EQ(Frame(), Log({"Button.enter", "Button.down"}));
    EXPECT_EQ(Frame(), Log({"Button.up", "Button.click"}));
    icon->GetComponent<PointerLog>()->SetEnabled(true);
    Push(K::Down, 0, Screen(0, 0));
    Push(K::Up, 0, Screen(0, 0));
    // The pointer never left Icon's box, so no new enter is sent; only the press finds the handler
    // that is now enabled.
    EXPECT_EQ(Frame(), Log({"Icon.down"}));
    EXPECT_EQ(Frame(), Log({"Icon.up", "Icon.click"}));
}

// The point (0.1, 0.1) lies inside all three boxes, so the sort value decides, and High wins with
// 2.
TEST_F(Events, TopmostBoxTakesThePointer) {
    Box("Low", 0, 0, 1);
    Box("High", 0.3f, 0, 2);
    Box("Middle", 0, 0.3f, 1);
    Push(K::Down, 0, Screen(0.1f, 0.1f));
    Push(K::Up, 0, Screen(0.1f, 0.1f));
    EXPECT_EQ(Frame(), Log({"High.enter", "High.down"}));
    EXPECT_EQ(Frame(), Log({"High.up", "High.click"}));
    Push(K::Move, 0, Screen(-0.4f, -0.4f));  // only Low there
    EXPECT_EQ(Frame(), Log({"High.exit", "Low.enter"}));
}

TEST_F(Events, InactiveObjectsAndDisabledBoxesAreNotHit) {
    Box("Back", 0, 0, 0);
    Object* front = Box("Front", 0, 0, 5);
    front->SetActive(false);
    Push(K::Down, 0, Screen(0, 0));
    EXPECT_EQ(Frame(), Log({"Back.enter", "Back.down"}));
    Push(K::Up, 0, Screen(0, 0));
    Frame();
    // Front is active again but its box is disabled, so it still does not block Back. Back hears
    // no second enter because the mouse stayed over it after the first release.
    front->SetActive(true);
    front->GetComponent<ScreenBox>()->SetEnabled(false);
    Push(K::Down, 0, Screen(0, 0));
    EXPECT_EQ(Frame(), Log({"Back.down"}));
}

TEST_F(Events, HigherPriorityRaycasterWinsWhateverTheOrderOfRegistration) {
    // The camera's raycaster (2D) sees layer 0; a UI raycaster registered after it sees layer 5.
    raycaster->layer = 0;
    Object* canvas = world.CreateObject("Canvas");
    auto* ui = canvas->AddComponent<ScreenBoxRaycaster>();
    ui->priorityValue = engine::Raycaster::kUiPriority;
    ui->layer = 5;
    // The sprite's sort of 100 against the widget's 0 shows that raycaster priority is compared
    // before sort order.
    Box("Sprite", 0, 0, 100);
    Object* widget = Box("Widget", 0, 0, 0);
    widget->SetLayer(5);
    Push(K::Down, 0, Screen(0, 0));
    Push(K::Up, 0, Screen(0, 0));
    EXPECT_EQ(Frame(), Log({"Widget.enter", "Widget.down"}));
    EXPECT_EQ(Frame(), Log({"Widget.up", "Widget.click"}));
    EXPECT_EQ(events.RaycastTop(Screen(0, 0)).object, widget);
    // Both hits are listed, one from each raycaster, since each sees just its own layer.
    EXPECT_EQ(events.RaycastAll(Screen(0, 0)).size(), 2u);
    ui->SetEnabled(false);  // unregisters it
    EXPECT_EQ(events.RaycastTop(Screen(0, 0)).object, world.Find("Sprite"));
}

// While finger 0 is down, finger 1 is ignored for both its press and its release, and A's press is
// undisturbed.
TEST_F(Events, WithMultiTouchOffOnlyTheFirstFingerIsHeard) {
    Box("A", -2, 0);
    Box("B", 2, 0);
    Push(K::Down, 0, Screen(-2, 0));
    Push(K::Down, 1, Screen(2, 0));
    EXPECT_EQ(Frame(), Log({"A.enter", "A.down"}));
    Push(K::Up, 1, Screen(2, 0));
    Push(K::Up, 0, Screen(-2, 0));
    EXPECT_EQ(Frame(), Log({"A.up", "A.click"}));

    h.engine().input().multiTouchEnabled = true;
    Push(K::Down, 0, Screen(-2, 0));
    Push(K::Down, 1, Screen(2, 0));
    // A has no enter here because the mouse has been over it since the first tap; finger 1 is new
    // to B and enters it.
    EXPECT_EQ(Frame(), Log({"A.down", "B.enter", "B.down"}));
}

// Hover is not tracked either while the system is off, so the query answers false although the
// pointer is on the box.
TEST_F(Events, DisabledEventSystemSendsNothing) {
    Box("A", 0, 0);
    events.enabled = false;
    Push(K::Down, 0, Screen(0, 0));
    EXPECT_EQ(Frame(), Log{});
    EXPECT_FALSE(events.IsPointerOverGameObject());
}

}  // namespace
