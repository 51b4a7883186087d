// Pointer events reaching colliders through the event system: scripted raw input, the main camera and
// the physics raycasters, UI first, then 2D, then 3D.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/Raycaster.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2DRaycaster.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/util/JsonUtil.h"
#include "engine/view/Camera.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;
using testing_support::EngineHarness;

// Follows the pointer while dragged, as a puzzle piece does.
class Draggable : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Each handler adds one to its own counter, so a test can tell a drag that started from one
    // that moved and one that was let go.
    int begins = 0, drags = 0, ends = 0;
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData& e) override {
        ++drags;
        // The pointer gives x and y as an absolute position and no grab offset is kept, so the
        // object's centre jumps to the pointer. With the fixture's camera, pixel (510, 740)
        // becomes world (1.5, 1.0).
        Vector3 w = Camera::main()->ScreenToWorldPoint({e.position.x, e.position.y, 0.0f});
        // The old z is kept because depth decides which collider is on top; taking z from the
        // converted point would change that order during a drag.
        Vector3 p = transform().position();
        transform().SetPosition({w.x, w.y, p.z});
    }
    void OnEndDrag(PointerEventData&) override { ++ends; }
};

// Counts the press and the finished click separately, so a test can check that a press did not
// even arrive, which is stricter than checking that no click followed.
class Clickable : public Component, public IPointerDownHandler, public IPointerClickHandler {
public:
    int downs = 0, clicks = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// Stands for a UI canvas covering the given object everywhere.
class FakeUiRaycaster : public Raycaster {
public:
    explicit FakeUiRaycaster(Object* o) : target(o) {}
    // The shared UI rank is what puts this raycaster ahead of the physics ones; its place in the
    // list of raycasters is not what the test relies on.
    int priority() const override { return kUiPriority; }
    // The pointer position is ignored, so any tap hits the target. The result is appended, which
    // leaves hits already in the list untouched.
    void Raycast(Vector2, std::vector<RaycastResult>& out) override { out.push_back({target, {}, 0.0f}); }
    // Not owned: the object belongs to the world and must still exist whenever a ray is cast.
    Object* target;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own engine, world
// and camera, and no collider or raycaster order carries over.
class PhysicsEvents : public ::testing::Test {
protected:
    void SetUp() override {
        Object* cam = world().CreateObject("Main Camera");
        // The tag is what makes this the main camera: NoMainCameraNoHits takes it away and then
        // expects no press to arrive.
        cam->SetTag("MainCamera");
        // From z = -10 the camera looks towards larger z, so a smaller z is nearer to it. The
        // objects in these tests lie between z = -2 and z = 5, in front of the camera.
        cam->transform().SetPosition({0.0f, 0.0f, -10.0f});
        // Pixel (x, y) maps to world ((x - 360) / 100, (y - 640) / 100). The scripts below depend
        // on it: pixel 510 is x = 1.5 and pixel 700 is x = 3.4.
        cam->AddComponent<Camera>();  // orthographic, size 6.4: 100 pixels a unit on 720 x 1280
        // Called for its effect on the engine; the result is dropped here.
        // SortingHookDecidesTheTopmost uses the same call to reach the 2D raycaster.
        PhysicsModule::Of(h.engine());
    }
    World& world() { return h.engine().world(); }
    Object* Make(const std::string& name, Vector3 pos) {
        Object* o = world().CreateObject(name);
        o->transform().SetPosition(pos);
        return o;
    }
    // Turns a JSON list of timed steps into an input source for the engine. Nothing is played
    // here: the steps take effect while the test calls StepSeconds, so each script is queued first
    // and the time is run afterwards.
    void Play(const std::string& script) {
        Json doc;
        std::string error;
        // ASSERT_TRUE needs a function returning void and leaves just that function, so after a
        // parse error Play returns early and the calling test carries on with no input.
        ASSERT_TRUE(JsonUtil::Parse(script, doc, error)) << error;
        std::optional<std::string> scene;
        std::vector<ScriptedInput::Step> steps;
        ASSERT_TRUE(ScriptedInput::Parse(doc, scene, steps, error)) << error;
        // The steps are moved out and the engine takes ownership of the source through the
        // unique_ptr, so it outlives this call.
        h.engine().AddInputSource(std::make_unique<ScriptedInput>(scene, std::move(steps)));
    }

    EngineHarness h;
};

TEST_F(PhysicsEvents, DragReachesTheColliderUnderThePointer) {
    Object* piece = Make("Piece", {0.0f, 0.0f, 0.0f});
    piece->AddComponent<BoxCollider2D>();
    auto* drag = piece->AddComponent<Draggable>();
    // Screen centre is world (0, 0); drag 150 pixels right and 100 up, then let go.
    Play(R"([{"t": 0.1, "down": [360, 640]},
             {"t": 0.2, "move": [380, 650]},
             {"t": 0.3, "move": [450, 700]},
             {"t": 0.4, "move": [510, 740]},
             {"t": 0.5, "up": [510, 740]}])");
    // One second runs well past the last step at 0.5, so the release has been handled before the
    // checks.
    h.StepSeconds(1.0);
    EXPECT_EQ(drag->begins, 1);
    // A lower bound is enough, because OnDrag sets an absolute position: where the piece ends
    // depends on the last pointer position and not on the number of calls.
    EXPECT_GE(drag->drags, 2);
    EXPECT_EQ(drag->ends, 1);
    // The release is 510 - 360 = 150 pixels right of the centre, which is 1.5 units, and 740 - 640
    // = 100 pixels up, which is 1 unit.
    EXPECT_NEAR(piece->transform().position().x, 1.5f, 1e-3f);
    EXPECT_NEAR(piece->transform().position().y, 1.0f, 1e-3f);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.0f}), piece->GetComponent<Collider2D>())
        << "the collider went with the piece";
}

TEST_F(PhysicsEvents, DragOfAChildColliderReachesTheHandlerAbove) {
    Object* piece = Make("Piece", {2.0f, 0.0f, 0.0f});
    // The handler sits on the parent, which has no collider of its own, while the child has the
    // collider and no handler. The drag has to climb from the object that was hit to the one that
    // handles it.
    auto* drag = piece->AddComponent<Draggable>();
    // Kinematic bodies are not moved by gravity or forces, so OnDrag alone decides where the piece
    // goes.
    piece->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    Object* handle = world().CreateObject("Handle", &piece->transform());
    // A zero local position puts the handle on the piece at x = 2, which is pixel 360 + 200 = 560,
    // where the script presses.
    handle->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    handle->AddComponent<CircleCollider2D>();
    Play(R"([{"t": 0.1, "down": [560, 640]}, {"t": 0.2, "move": [580, 640]},
             {"t": 0.3, "move": [600, 640]}, {"t": 0.4, "up": [600, 640]}])");
    h.StepSeconds(0.6);
    EXPECT_EQ(drag->begins, 1);
    EXPECT_EQ(drag->ends, 1);
    // Released at pixel 600, so x = (600 - 360) / 100 = 2.4. It is the parent that moved, although
    // the child was hit.
    EXPECT_NEAR(piece->transform().position().x, 2.4f, 1e-3f);
}

TEST_F(PhysicsEvents, PressGoesToTheTopmostCollider) {
    Object* back = Make("Back", {0.0f, 0.0f, 1.0f});
    // Four units wide, so it spans x = -2 to 2: the first two taps, at x = 0 and x = 1.5, fall on
    // it and the third, at x = 3.4, misses.
    back->AddComponent<BoxCollider2D>()->SetSize({4.0f, 4.0f});
    auto* backClick = back->AddComponent<Clickable>();
    Object* front = Make("Front", {0.0f, 0.0f, -1.0f});
    front->AddComponent<CircleCollider2D>();
    auto* frontClick = front->AddComponent<Clickable>();
    // At z = -2 this is the nearest collider under the second tap, so only its layer keeps it from
    // taking the press.
    Object* hidden = Make("Hidden", {1.5f, 0.0f, -2.0f});
    hidden->SetLayer(LayerMask::kIgnoreRaycast);
    hidden->AddComponent<BoxCollider2D>();
    auto* hiddenClick = hidden->AddComponent<Clickable>();
    Play(R"([{"t": 0.1, "tap": [360, 640]}, {"t": 0.3, "tap": [510, 640]}, {"t": 0.5, "tap": [700, 640]}])");
    h.StepSeconds(0.8);
    EXPECT_EQ(frontClick->clicks, 1) << "the nearer of two at the centre";
    EXPECT_EQ(backClick->clicks, 1) << "through the Ignore Raycast one at x = 1.5";
    // Presses are checked instead of clicks, since a press that arrived without becoming a click
    // would also be wrong.
    EXPECT_EQ(hiddenClick->downs, 0);
    EXPECT_EQ(backClick->downs, 1) << "nothing at the right edge";
}

TEST_F(PhysicsEvents, SortingHookDecidesTheTopmost) {
    Object* a = Make("A", {0.0f, 0.0f, 0.0f});
    a->AddComponent<BoxCollider2D>();
    auto* aClick = a->AddComponent<Clickable>();
    Object* b = Make("B", {0.0f, 0.0f, 0.0f});
    b->AddComponent<BoxCollider2D>();
    auto* bClick = b->AddComponent<Clickable>();
    Play(R"([{"t": 0.1, "tap": [360, 640]}, {"t": 0.3, "tap": [360, 640]}])");
    // Stops between the taps at 0.1 and 0.3, so the first is judged by the default order and the
    // second by the hook set below.
    h.StepSeconds(0.25);
    EXPECT_EQ(bClick->clicks, 1) << "same depth: the newer one";
    // A negative result puts x in front of y. Comparing A with B gives -1 and B with A gives 1, so
    // A wins from either side; other pairs count as equal.
    PhysicsModule::Of(h.engine()).raycaster2D().SetOrder([](const Object& x, const Object& y) {
        return x.name() == "A" ? -1 : (y.name() == "A" ? 1 : 0);
    });
    h.StepSeconds(0.3);
    EXPECT_EQ(aClick->clicks, 1);
    // Still the one click from the first tap: B did not get the second one as well.
    EXPECT_EQ(bClick->clicks, 1);
}

TEST_F(PhysicsEvents, UiKeepsPriorityThen2DThen3D) {
    Object* cube = Make("Cube", {0.0f, 0.0f, 5.0f});
    cube->AddComponent<BoxCollider>();
    auto* cubeClick = cube->AddComponent<Clickable>();
    Object* coin = Make("Coin", {0.0f, 0.0f, 0.0f});
    auto* coinCollider = coin->AddComponent<CircleCollider2D>();
    auto* coinClick = coin->AddComponent<Clickable>();
    // The button has no collider, so the fake raycaster is its one way to be hit.
    Object* button = Make("Button", {0.0f, 0.0f, 0.0f});
    auto* buttonClick = button->AddComponent<Clickable>();
    FakeUiRaycaster ui(button);
    // Registered by plain pointer to a local variable, while the engine belongs to the fixture and
    // outlives the test body. It has to be removed before the test ends.
    h.engine().events().AddRaycaster(&ui);
    Play(R"([{"t": 0.1, "tap": [360, 640]}, {"t": 0.3, "tap": [360, 640]}, {"t": 0.5, "tap": [360, 640]}])");
    h.StepSeconds(0.25);
    EXPECT_EQ(buttonClick->clicks, 1);
    EXPECT_EQ(coinClick->clicks + cubeClick->clicks, 0);
    h.engine().events().RemoveRaycaster(&ui);
    // Runs to 0.45 in total, past the second tap at 0.3 and short of the third at 0.5, so the coin
    // is still enabled when it is tapped.
    h.StepSeconds(0.2);
    EXPECT_EQ(coinClick->clicks, 1);
    EXPECT_EQ(cubeClick->clicks, 0);
    // With the 2D hit gone, the last tap falls through to the cube at z = 5.
    coinCollider->SetEnabled(false);
    h.StepSeconds(0.3);
    EXPECT_EQ(cubeClick->clicks, 1) << "the 3D collider behind";
}

TEST_F(PhysicsEvents, NoMainCameraNoHits) {
    Object* piece = Make("Piece", {0.0f, 0.0f, 0.0f});
    piece->AddComponent<BoxCollider2D>();
    auto* click = piece->AddComponent<Clickable>();
    // The piece stays under the tapped pixel, so the missing tag is the one difference from a
    // setup where the press would arrive.
    world().Find("Main Camera")->SetTag("Untagged");
    Play(R"([{"t": 0.1, "tap": [360, 640]}])");
    h.StepSeconds(0.3);
    EXPECT_EQ(click->downs, 0);
}

}  // namespace
