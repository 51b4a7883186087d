// Prefabs: instantiating, nesting, and prefab files that are broken.
#include <gtest/gtest.h>

#include "FieldHolder.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace {

using engine::LogType;
using engine::Object;
using engine::Prefab;
using scene_tests::FieldHolder;
using testing_support::EngineHarness;
using testing_support::LogCapture;
using testing_support::Probe;
using testing_support::TempDir;
using Log = std::vector<std::string>;

constexpr float kTol = 1e-4f;

// Gives each test a fresh engine on the shared fixture files.
class Prefabs : public ::testing::Test {
protected:
    // Must stay the first member: the two references below are taken from it, and members are
    // initialised in the order of declaration.
    EngineHarness h{RV_TEST_FIXTURES, 50};
    engine::World& world = h.engine().world();
    engine::AssetDatabase& assets = h.engine().assets();
};

// Two copies of one prefab are placed under the same parent, to show that they share neither
// objects nor references.
TEST_F(Prefabs, InstantiateBuildsACopyUnderTheParentWithReferencesSetBeforeAwake) {
    auto crate = Prefab::Load(assets, "Props/Crate");
    ASSERT_NE(crate, nullptr);
    Object* room = world.CreateObject("Room");
    // Moved off the origin so that the copies' world positions show whether the parent counts.
    room->transform().SetLocalPosition({10, 0, 0});
    Object* a = Prefab::Instantiate(*crate, &room->transform());
    Object* b = Prefab::Instantiate(*crate, &room->transform());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name(), "Crate");
    EXPECT_EQ(a->transform().parent(), &room->transform());
    EXPECT_EQ(room->transform().childCount(), 2);
    // Each copy wakes completely before Instantiate returns, parent before child. The crate's
    // first line already names Lid although Lid wakes after it, so references are resolved before
    // any Awake of that copy.
    EXPECT_EQ(h.TakeHooks(), Log({"Crate.Awake target=Lid probe=Lid", "Lid.Awake", "Lid.OnEnable",
                                  "Crate.Awake target=Lid probe=Lid", "Lid.Awake", "Lid.OnEnable"}));
    // Ids are local to each copy.
    FieldHolder* fa = a->GetComponent<FieldHolder>();
    FieldHolder* fb = b->GetComponent<FieldHolder>();
    // Both copies come from the same ids in the file, yet each target is the lid below its own
    // crate.
    EXPECT_EQ(fa->target.get(), &a->transform().GetChild(0)->gameObject());
    EXPECT_EQ(fb->target.get(), &b->transform().GetChild(0)->gameObject());
    // The room's 10 along x reaches the lid through the crate.
    EXPECT_NEAR(fa->target->transform().position().x, 10, kTol);
    EXPECT_NEAR(fa->target->transform().position().y, 0.5f, kTol);
    // Without a parent the copy becomes a root object of the active scene.
    Object* loose = Prefab::Instantiate(*crate);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->transform().parent(), nullptr);
    EXPECT_EQ(loose->sceneHandle(), world.activeScene());
}

// Under an inactive parent the copy is built but none of its hooks run. Activating the parent then
// gives the same sequence that a copy under an active parent gives at once.
TEST_F(Prefabs, InstantiateUnderAnInactiveParentWaitsForActivation) {
    auto crate = Prefab::Load(assets, "Props/Crate");
    Object* box = world.CreateObject("Box");
    box->SetActive(false);
    Object* a = Prefab::Instantiate(*crate, &box->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(h.TakeHooks(), Log{});
    box->SetActive(true);
    EXPECT_EQ(h.TakeHooks(), Log({"Crate.Awake target=Lid probe=Lid", "Lid.Awake", "Lid.OnEnable"}));
}

// The scene places a shelf prefab that itself contains crate prefabs, so members and references
// are checked through two levels of nesting.
TEST_F(Prefabs, NestedPrefabEntriesTakeTheEntrysMembersAndExtraComponents) {
    ASSERT_TRUE(h.engine().scenes().LoadSceneNow("Store"));
    Object* shelf = world.Find("Shelf A");
    ASSERT_NE(shelf, nullptr);
    EXPECT_NEAR(shelf->transform().position().x, 3, kTol);
    Object* top = world.Find("Shelf A/TopCrate");
    ASSERT_NE(top, nullptr);
    EXPECT_NEAR(top->transform().position().y, 2, kTol);
    // The one Probe on the crate is the component added by the entry; it joins the prefab's own
    // FieldHolder and does not replace it.
    EXPECT_EQ(top->GetComponents<Probe>().size(), 1u);
    EXPECT_NE(top->GetComponent<FieldHolder>(), nullptr);
    EXPECT_EQ(top->GetComponent<FieldHolder>()->target.get(), &top->transform().Find("Lid")->gameObject());
    Object* lid = world.Find("Shelf A/TopCrate/Lid");
    ASSERT_NE(lid, nullptr);
    // The lid sits 0.5 above its crate, and the crate is at 2.
    EXPECT_NEAR(lid->transform().position().y, 2.5f, kTol);
    // World::Find passes over inactive objects while Transform::Find does not. The pair of checks
    // shows that BottomCrate was built but is inactive, which is also why it has no line in the
    // hooks below.
    EXPECT_EQ(world.Find("Shelf A/BottomCrate"), nullptr);
    EXPECT_NE(shelf->transform().Find("BottomCrate/Lid"), nullptr);
    // The scene's own reference points at the prefab instance it named.
    FieldHolder* clerk = world.Find("Clerk")->GetComponent<FieldHolder>();
    EXPECT_EQ(clerk->target.get(), shelf);
    // On TopCrate the prefab's FieldHolder wakes before the added Probe, and both wake before the
    // child Lid.
    EXPECT_EQ(h.Hooks(), Log({"Shelf A.Awake", "Shelf A.OnEnable", "TopCrate.Awake target=Lid probe=Lid",
                              "TopCrateExtra.Awake", "TopCrateExtra.OnEnable", "Lid.Awake", "Lid.OnEnable",
                              "Clerk.Awake target=Shelf A probe=null"}));
}

// One broken prefab file and its report; the name is also the test's suffix.
struct BrokenPrefab {
    const char* name;
    const char* text;
    const char* error;  // after "<file>: "
};

void PrintTo(const BrokenPrefab& c, std::ostream* os) {
    *os << c.name;
}

class BrokenPrefabs : public ::testing::TestWithParam<BrokenPrefab> {};

// Loads the broken prefab directly first, then through a scene that names it.
TEST_P(BrokenPrefabs, LoadToNothingWithFileAndPlaceReported) {
    const BrokenPrefab& c = GetParam();
    TempDir dir;
    const auto file = dir.Write("Props/Bad.prefab.json", c.text);
    // The bad entry stands between two good ones, so the test sees whether loading goes on past
    // it.
    dir.Write("Scenes/UsesBad.scene.json",
              R"({"objects": [{"name": "Before", "components": [{"type": "Probe"}]}, {"prefab": "Props/Bad"},
                              {"name": "After", "components": [{"type": "Probe"}]}]})");
    EngineHarness h(dir.path(), 50);
    LogCapture log;
    EXPECT_EQ(Prefab::Load(h.engine().assets(), "Props/Bad"), nullptr);
    // Counted before the scene asks for the same prefab, so the one message belongs to the direct
    // load.
    EXPECT_EQ(log.Count(LogType::Error, file.string() + ": " + c.error), 1)
        << ::testing::PrintToString(log.Messages(LogType::Error));
    // Loading a prefab creates no objects in the world, and a failed load must not leave half a
    // tree behind.
    EXPECT_EQ(h.engine().world().objectCount(), 0u);

    // A scene naming it loads without it.
    ASSERT_TRUE(h.engine().scenes().LoadSceneNow("UsesBad"));
    // Before and After are there; the broken entry adds nothing.
    EXPECT_EQ(h.engine().world().objectCount(), 2u);
    EXPECT_NE(h.engine().world().Find("Before"), nullptr);
    EXPECT_NE(h.engine().world().Find("After"), nullptr);
}

// BadJson expects column 17: a space, twelve characters of "components" with its quotes, a colon,
// a space and the bracket come before the stray brace. BadChild is reported under the child's own
// name, Lid, and not under Box.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenPrefabs,
    ::testing::Values(
        BrokenPrefab{"BadJson", "{\"name\": \"Box\",\n \"components\": [}",
                     "line 2, column 17: syntax error"},
        BrokenPrefab{"NotAnObject", "[{\"name\": \"Box\"}]", "an object entry must be a JSON object"},
        BrokenPrefab{"BadChild", R"({"name": "Box", "children": [{"name": "Lid", "rotation": [1, 2]}]})",
                     "object 'Lid': \"rotation\" must be Euler degrees [x, y, z] or a number"},
        BrokenPrefab{"ComponentsNotAList", R"({"name": "Box", "components": {"type": "Probe"}})",
                     "object 'Box': \"components\" must be a list"}),
    [](const auto& p) { return std::string(p.param.name); });

// Loading the prefab works although it names itself. A depth limit ends the chain of copies, and
// reaching it is reported once, not once per level.
TEST(PrefabNesting, PrefabThatContainsItselfIsReportedNotFollowedForever) {
    TempDir dir;
    dir.Write("Props/Loop.prefab.json", R"({"name": "Loop", "children": [{"prefab": "Props/Loop"}]})");
    EngineHarness h(dir.path(), 50);
    LogCapture log;
    auto loop = Prefab::Load(h.engine().assets(), "Props/Loop");
    ASSERT_NE(loop, nullptr);
    Prefab::Instantiate(*loop);
    EXPECT_EQ(log.Count(LogType::Error, "prefab 'Props/Loop' nests too deep"), 1);
    // Runs a frame with whatever was built before the limit, to show that the engine still works.
    h.Step();
}

}  // namespace
