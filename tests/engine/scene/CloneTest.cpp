// Cloning live objects: the copy takes the current state of the original's tree, remaps references
// inside it, keeps those outside, and works on its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Counter.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/RectTransform.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

namespace {

using engine::Object;
using engine::Prefab;
using engine::Vector2;
using engine::Vector3;
using scene_tests::Counter;
using testing_support::LogCapture;
using testing_support::Probe;

constexpr float kTol = 1e-4f;

// The fixture supplies Make, the harness h, the world and the Log of hooks. The tests read a
// copy's children by index, which works because a copy keeps the child order of its original.
class Clones : public testing_support::WorldFixture {
protected:
    // Children are numbered in the order they were made: for the crate below, Lid is 0, Knob 1 and
    // Spare 2. The index is not checked here, so a test should assert childCount first.
    Object* Child(Object& parent, int index) { return &parent.transform().GetChild(index)->gameObject(); }
};

// A crate with a picture made in code, a collider, a button on a child that counts on the crate, a
// handle inside and a shelf outside, changed at run time before it is cloned.
TEST_F(Clones, ACloneOfALiveObjectWorksOnItsOwnAndTheOriginalStaysAsItWas) {
    Object* shelf = Make("Shelf");
    Object* crate = Make("Crate");
    auto* picture = crate->AddComponent<engine::SpriteRenderer>();
    picture->sprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(8, 8));
    auto* box = crate->AddComponent<engine::BoxCollider2D>();
    auto* counter = crate->AddComponent<Counter>();
    Object* lid = Make("Lid", crate);
    lid->transform().SetLocalPosition({0, 1, 0});
    Object* knob = Make("Knob", crate);
    auto* button = knob->AddComponent<engine::Button>();
    // The call holds its target and a method name, not a function pointer. "Count" must match the
    // name given in Counter::Describe, or the press would not reach the counter.
    button->onClickCalls.push_back({crate, "Count", ""});
    // Made inactive, yet it still counts as a child and has to come across inactive, as the copy's
    // child 2.
    Make("Spare", crate, false);
    // One reference of each kind: handle points at a child in the tree, shelf at an object outside
    // it, and box at a component on the cloned root itself.
    counter->handle = &lid->transform();
    counter->shelf = shelf;
    counter->box = box;
    h.Step();
    // Changed at run time: the copy takes these, not what the crate was made with.
    picture->color = engine::Color(1, 0, 0, 1);
    box->SetSize({2, 2});
    counter->note = "moved";
    // Brings presses to 1 before cloning, so the 0 expected on the copy later shows that the count
    // was not carried over.
    button->Press();
    ASSERT_EQ(counter->presses, 1);

    Object* copy = Prefab::Instantiate(*crate);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, crate);
    // Moves the copy away so that the two colliders no longer overlap and each point query below
    // can have only one answer.
    copy->transform().SetPosition({5, 0, 0});
    h.Step();

    EXPECT_EQ(copy->name(), "Crate");
    ASSERT_EQ(copy->transform().childCount(), 3);
    EXPECT_EQ(Child(*copy, 0)->name(), "Lid");
    EXPECT_EQ(Child(*copy, 2)->name(), "Spare");
    EXPECT_FALSE(Child(*copy, 2)->activeSelf());
    // The lid's world position is the copy's (5, 0, 0) plus its local (0, 1, 0), so x is 5 only if
    // it hangs under the copy and not under the crate.
    EXPECT_NEAR(Child(*copy, 0)->transform().position().x, 5, kTol);
    EXPECT_NEAR(Child(*copy, 0)->transform().position().y, 1, kTol);

    auto* copied = copy->GetComponent<Counter>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->handle.get(), &Child(*copy, 0)->transform()) << "inside the tree: the copy's child";
    EXPECT_EQ(copied->shelf.get(), shelf) << "outside the tree: the same object";
    EXPECT_EQ(copied->box.get(), copy->GetComponent<engine::BoxCollider2D>());
    EXPECT_EQ(copied->note, "moved");
    EXPECT_EQ(copied->presses, 0) << "state outside the fields starts afresh";

    auto* copiedPicture = copy->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(copiedPicture, nullptr);
    // Compares the pointers, so equality means both renderers hold the same Sprite, not two alike.
    EXPECT_EQ(copiedPicture->sprite, picture->sprite) << "a picture made in code is shared";
    EXPECT_EQ(copiedPicture->color, engine::Color(1, 0, 0, 1));

    // Its collider is where the copy is, at the size the crate had grown to.
    auto* copiedBox = copy->GetComponent<engine::BoxCollider2D>();
    // At 2 wide, the copy's box spans x from 4 to 6 and the crate's from -1 to 1. Both points lie
    // 0.9 from their centre, so a box narrower than 1.8 would be missed.
    EXPECT_EQ(engine::Physics2D::OverlapPoint({5.9f, 0.0f}), copiedBox);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0.9f, 0.0f}), box);

    // Its button counts on the copy.
    auto* copiedButton = Child(*copy, 1)->GetComponent<engine::Button>();
    ASSERT_NE(copiedButton, nullptr);
    ASSERT_EQ(copiedButton->onClickCalls.size(), 1u);
    // The call's target was the crate, the root of the cloned tree, so it has to be remapped like
    // a reference to a child.
    EXPECT_EQ(copiedButton->onClickCalls[0].target.get(), copy);
    copiedButton->Press();
    EXPECT_EQ(copied->presses, 1);
    EXPECT_EQ(counter->presses, 1);

    // The original is as it was.
    EXPECT_EQ(crate->transform().childCount(), 3);
    EXPECT_EQ(counter->handle.get(), &lid->transform());
    EXPECT_EQ(counter->box.get(), box);
    EXPECT_EQ(button->onClickCalls[0].target.get(), crate);
    EXPECT_NEAR(crate->transform().position().x, 0, kTol);
    // Pressing the original takes it from 1 to 2 while the copy stays at 1, which shows that
    // neither button reaches the other's counter.
    button->Press();
    EXPECT_EQ(counter->presses, 2);
    EXPECT_EQ(copied->presses, 1);
}

TEST_F(Clones, TheCopyWakesOnceWholeAndStartsInTheNextFrame) {
    Object* original = Make("Box");
    original->AddComponent<Probe>("box");
    Object* inner = Make("Inner", original);
    inner->AddComponent<Probe>("inner");
    auto* off = inner->AddComponent<Probe>("off");
    // A disabled component on an active object still gets Awake, but no OnEnable and no Start. The
    // expected hooks below rely on this.
    off->SetEnabled(false);
    h.Step();
    // Drops the original's own hooks. The copy's probes carry the same labels, so without this the
    // two could not be told apart.
    h.ClearTrace();

    // The parent is the original itself, so the tree being copied gains a child during the call.
    // The inner count of 1 below shows that the copy does not contain itself.
    Object* copy = Prefab::Instantiate(*original, &original->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &original->transform()) << "a copy may go inside its original";
    EXPECT_EQ(original->transform().childCount(), 2);
    EXPECT_EQ(copy->transform().childCount(), 1) << "only the tree as it was is copied";
    // No step has run since the clone, so these hooks came from within Instantiate: parent before
    // child, and Awake then OnEnable for each component.
    EXPECT_EQ(h.TakeHooks(),
              Log({"box.Awake", "box.OnEnable", "inner.Awake", "inner.OnEnable", "off.Awake"}));
    EXPECT_FALSE(Child(*copy, 0)->GetComponents<Probe>()[1]->enabled());
    h.Step();
    const Log started = h.TakeHooks();
    // The original started in the first step, before the trace was cleared, so a single box.Start
    // can only be the copy's.
    EXPECT_EQ(std::count(started.begin(), started.end(), "box.Start"), 1);
    EXPECT_EQ(std::count(started.begin(), started.end(), "off.Start"), 0);
}

TEST_F(Clones, UnderAnInactiveParentTheCopyWaitsForActivation) {
    Object* original = Make("Box");
    original->AddComponent<Probe>("box");
    Object* closed = Make("Closed", nullptr, false);
    h.Step();
    h.ClearTrace();
    Object* copy = Prefab::Instantiate(*original, &closed->transform());
    ASSERT_NE(copy, nullptr);
    // Nothing may wake while the parent is inactive. SetActive then runs Awake and OnEnable at
    // once, with no step in between.
    EXPECT_EQ(h.TakeHooks(), Log{});
    closed->SetActive(true);
    EXPECT_EQ(h.TakeHooks(), Log({"box.Awake", "box.OnEnable"}));
}

// State kept outside the fields, or ahead of them, that a copy must still take.
TEST_F(Clones, EngineStateOutsideTheFieldsComesAcross) {
    // A UI object moved directly since its last layout keeps where it was moved to.
    Object* panel = Make("Panel");
    panel->AddComponent<engine::RectTransform>();
    Object* tag = Make("Tag", panel);
    auto* rect = tag->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({10, 0});
    h.Step();
    // Goes through the transform instead of SetAnchoredPosition, with no step before the clone.
    // Both checks expect 40, so a copy laid out from the earlier anchored value of 10 would fail.
    tag->transform().SetLocalPosition({40, 0, 0});
    Object* tagCopy = Prefab::Instantiate(*tag, &panel->transform());
    ASSERT_NE(tagCopy, nullptr);
    h.Step();
    EXPECT_NEAR(tagCopy->transform().localPosition().x, 40, kTol);
    EXPECT_NEAR(tagCopy->GetComponent<engine::RectTransform>()->anchoredPosition().x, 40, kTol);

    // A falling body's live velocity, which the physics world holds.
    Object* ball = Make("Ball");
    ball->transform().SetPosition({20, 0, 0});
    auto* body = ball->AddComponent<engine::Rigidbody2D>();
    ball->AddComponent<engine::BoxCollider2D>();
    h.Step(10);
    // Makes sure the body is really falling, since a copy starting at rest would otherwise pass
    // the comparison below.
    ASSERT_LT(body->velocity().y, -1.0f);
    Object* ballCopy = Prefab::Instantiate(*ball);
    ASSERT_NE(ballCopy, nullptr);
    // Read before another step, so both velocities belong to the same moment.
    EXPECT_NEAR(ballCopy->GetComponent<engine::Rigidbody2D>()->velocity().y, body->velocity().y, 1e-3f);

    // A mesh collider's mesh, made in code.
    Object* ground = Make("Ground");
    ground->transform().SetPosition({0, 0, 50});
    engine::MeshData square;
    square.vertices = {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}};
    // Two triangles share the edge from vertex 1 to vertex 2. For both, the cross product of the
    // edges taken in order points up, towards the ray that comes from above.
    square.triangles = {0, 2, 1, 1, 2, 3};
    ASSERT_TRUE(ground->AddComponent<engine::MeshCollider>()->SetMesh(square));
    Object* groundCopy = Prefab::Instantiate(*ground);
    ASSERT_NE(groundCopy, nullptr);
    // The squares reach 1 to each side, so the original covers z from 49 to 51 and the copy 59 to
    // 61. A ray at z 60 can hit only the copy.
    groundCopy->transform().SetPosition({0, 0, 60});
    h.Step();
    EXPECT_EQ(groundCopy->GetComponent<engine::MeshCollider>()->sharedMesh().triangleCount(), 2);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 5, 60}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, groundCopy->GetComponent<engine::MeshCollider>());
}

TEST_F(Clones, AReferenceToTheSecondComponentOfATypeFindsTheCopysSecond) {
    Object* crate = Make("Crate");
    crate->AddComponent<engine::BoxCollider2D>();
    auto* second = crate->AddComponent<engine::BoxCollider2D>();
    // The offset marks the second box, so the last check can tell that boxes[1] was copied from
    // it.
    second->SetOffset({3, 0});
    crate->AddComponent<Counter>()->box = second;
    Object* copy = Prefab::Instantiate(*crate);
    ASSERT_NE(copy, nullptr);
    const auto boxes = copy->GetComponents<engine::BoxCollider2D>();
    ASSERT_EQ(boxes.size(), 2u);
    // A lookup by type alone would give boxes[0]; the reference has to keep its place among
    // components of the same type.
    EXPECT_EQ(copy->GetComponent<Counter>()->box.get(), boxes[1]);
    EXPECT_NEAR(boxes[1]->offset().x, 3, kTol);
}

// A component class without its own registration would be made as its registered parent: it is left
// out, and said so.
class Unregistered : public Counter {};

TEST_F(Clones, AComponentOfAnUnregisteredClassIsLeftOutAndReported) {
    Object* crate = Make("Crate");
    crate->AddComponent<Unregistered>();
    crate->AddComponent<Probe>("probe");
    LogCapture log;
    Object* copy = Prefab::Instantiate(*crate);
    ASSERT_NE(copy, nullptr);
    // Null also rules out that a plain Counter was made in its place.
    EXPECT_EQ(copy->GetComponent<Counter>(), nullptr);
    EXPECT_NE(copy->GetComponent<Probe>(), nullptr);
    // The message says 'Counter' because the class has no RV_COMPONENT of its own and so answers
    // with its parent's type name.
    EXPECT_EQ(log.Count(engine::LogType::Error,
                        "clone of 'Crate': object 'Crate' component 'Counter': its class is not registered"),
              1);
}

TEST_F(Clones, AnObjectBeingDestroyedIsNotCloned) {
    Object* crate = Make("Crate");
    world.Destroy(crate);
    LogCapture log;
    // No step runs after Destroy, so the object is still there to be read and named in the
    // message.
    EXPECT_EQ(Prefab::Instantiate(*crate), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "cannot clone 'Crate': it is being destroyed"), 1);
}

}  // namespace
