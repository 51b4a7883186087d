// Finding objects and components: by name, path, tag, type and registered type name.
#include <gtest/gtest.h>

#include "Caller.h"
#include "MixedCaller.h"
#include "support/WorldFixture.h"

namespace {

using core_tests::Caller;
using core_tests::MixedCaller;
using engine::Object;
using testing_support::Probe;

// Root
// ├── Shelf (tag "Furniture")
// │   ├── Crate (Caller)
// │   │   └── Lid (Probe)
// │   └── Hidden (inactive; tag "Furniture"; MixedCaller)
// │       └── Key (Probe)
// └── Crate (tag "Furniture"; Probe)
// Other (tag "Furniture")
class Lookup : public testing_support::WorldFixture {
protected:
    // The order of creation matters: siblings are searched in the order they were made, and the
    // tests rely on Shelf coming before the second Crate, and Root before Other.
    void SetUp() override {
        root = Make("Root");
        shelf = Make("Shelf", root);
        shelf->SetTag("Furniture");
        shelfCrate = Make("Crate", shelf);
        crateCaller = shelfCrate->AddComponent<Caller>();
        lid = Make("Lid", shelfCrate);
        lidProbe = lid->AddComponent<Probe>();
        // Inactive from the start, so Key below it is inactive in the hierarchy although its own
        // switch is on.
        hidden = Make("Hidden", shelf, false);
        hidden->SetTag("Furniture");
        hiddenMixed = hidden->AddComponent<MixedCaller>();
        key = Make("Key", hidden);
        keyProbe = key->AddComponent<Probe>();
        rootCrate = Make("Crate", root);
        rootCrate->SetTag("Furniture");
        rootCrateProbe = rootCrate->AddComponent<Probe>();
        other = Make("Other");
        other->SetTag("Furniture");
    }
    Object *root, *shelf, *shelfCrate, *lid, *hidden, *key, *rootCrate, *other;
    Caller* crateCaller;
    Probe *lidProbe, *keyProbe, *rootCrateProbe;
    MixedCaller* hiddenMixed;
};

TEST_F(Lookup, FindByNameOrPathSeesActiveObjectsOnly) {
    EXPECT_EQ(world.Find("Shelf"), shelf);
    EXPECT_EQ(world.Find("Crate"), shelfCrate);  // hierarchy order: the first one
    // A path picks the Crate directly under Root, which the bare name cannot reach because the one
    // under Shelf comes first.
    EXPECT_EQ(world.Find("Root/Crate"), rootCrate);
    EXPECT_EQ(world.Find("Root/Shelf/Crate/Lid"), lid);
    // A leading slash is accepted and again means a path from a root object.
    EXPECT_EQ(world.Find("/Root/Shelf/Crate"), shelfCrate);
    EXPECT_EQ(world.Find("Hidden"), nullptr);
    // Key's own switch is on; its inactive parent is enough to hide it.
    EXPECT_EQ(world.Find("Root/Shelf/Hidden/Key"), nullptr);
    EXPECT_EQ(world.Find("Root/Nothing"), nullptr);
    EXPECT_EQ(world.Find("Nothing"), nullptr);
    // One switch makes both Hidden and Key findable, by path and by name.
    hidden->SetActive(true);
    EXPECT_EQ(world.Find("Root/Shelf/Hidden/Key"), key);
    EXPECT_EQ(world.Find("Key"), key);
}

TEST_F(Lookup, TransformFindIncludesInactiveChildren) {
    // The path is relative to the transform asked, so it does not name Shelf itself. Unlike
    // World::Find, this search goes through inactive objects.
    EXPECT_EQ(shelf->transform().Find("Hidden/Key"), &key->transform());
    EXPECT_EQ(root->transform().Find("Shelf/Hidden"), &hidden->transform());
    EXPECT_EQ(root->transform().Find("Shelf/Nothing"), nullptr);
    EXPECT_EQ(key->Path(), "Root/Shelf/Hidden/Key");
}

TEST_F(Lookup, TagsFindActiveObjectsInHierarchyOrder) {
    EXPECT_EQ(world.FindWithTag("Furniture"), shelf);
    // Hidden carries the same tag but is inactive, so three of the four tagged objects are
    // returned.
    EXPECT_EQ(world.FindGameObjectsWithTag("Furniture"), (std::vector<Object*>{shelf, rootCrate, other}));
    EXPECT_EQ(world.FindWithTag("Nothing"), nullptr);
    EXPECT_TRUE(world.FindGameObjectsWithTag("Nothing").empty());
}

TEST_F(Lookup, ComponentsByTypeUpAndDownTheHierarchy) {
    EXPECT_EQ(shelfCrate->GetComponent<Probe>(), crateCaller);  // derived types count
    EXPECT_EQ(shelfCrate->GetComponent<MixedCaller>(), nullptr);
    // Lid has no Caller, so the search goes up to the Crate that holds it.
    EXPECT_EQ(lid->GetComponentInParent<Caller>(), crateCaller);
    EXPECT_EQ(lid->GetComponentInParent<Probe>(), lidProbe);         // itself first
    EXPECT_EQ(shelf->GetComponentInChildren<Probe>(), crateCaller);  // depth first
    // Inactive objects are skipped unless the argument asks for them; the one MixedCaller sits on
    // Hidden.
    EXPECT_EQ(shelf->GetComponentInChildren<MixedCaller>(), nullptr);
    EXPECT_EQ(shelf->GetComponentInChildren<MixedCaller>(true), hiddenMixed);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(),
              (std::vector<Probe*>{crateCaller, lidProbe, rootCrateProbe}));
    // With inactive objects included, Hidden and Key take their places in hierarchy order, between
    // Lid and the Crate under Root, and are not added at the end.
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true),
              (std::vector<Probe*>{crateCaller, lidProbe, hiddenMixed, keyProbe, rootCrateProbe}));
    EXPECT_EQ(lidProbe->GetComponent<Probe>(), lidProbe);
}

TEST_F(Lookup, ComponentsByRegisteredTypeNameIncludeDerivedTypes) {
    // The name lookup has to agree with the typed one: one Caller answers to its own name, to its
    // parent Probe and to Component.
    EXPECT_EQ(shelfCrate->GetComponent("Caller"), crateCaller);
    EXPECT_EQ(shelfCrate->GetComponent("Probe"), crateCaller);
    EXPECT_EQ(shelfCrate->GetComponent("Component"), crateCaller);
    EXPECT_EQ(shelfCrate->GetComponent("MixedCaller"), nullptr);
    // The hit is a MixedCaller, whose Caller part lies behind another base. Comparing the result
    // with hiddenMixed checks that the pointer was converted properly.
    EXPECT_EQ(hidden->GetComponent("Caller"), hiddenMixed);
    EXPECT_EQ(lid->GetComponent("Caller"), nullptr);
    // An unregistered name gives null, just like a registered type that the object lacks.
    EXPECT_EQ(lid->GetComponent("NoSuchType"), nullptr);
}

TEST_F(Lookup, DestroyedObjectsAndComponentsAreNotFoundAfterTheFrame) {
    world.Destroy(rootCrate);
    // Takes away the component and leaves its object, so the Crate under Shelf is still found
    // below.
    world.Destroy(crateCaller);
    // Destroy is deferred to the end of the frame, so a step is needed before the lookups.
    h.Step();
    EXPECT_EQ(world.Find("Root/Crate"), nullptr);
    EXPECT_EQ(world.Find("Crate"), shelfCrate);
    EXPECT_EQ(shelfCrate->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(shelfCrate->GetComponent("Caller"), nullptr);
    EXPECT_EQ(world.FindGameObjectsWithTag("Furniture"), (std::vector<Object*>{shelf, other}));
}

}  // namespace
