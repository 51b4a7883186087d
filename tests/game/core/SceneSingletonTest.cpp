// One live component a type: the instance a component claims when it is created and gives up when it is
// destroyed, and what a second copy of a persistent one removes.
#include <gtest/gtest.h>

#include <string>

#include "core/SceneSingleton.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace singleton_tests {

// A persistent single component; a second copy removes what the running case says.
class Solo : public engine::Component {
    RV_COMPONENT(Solo, engine::Component)
public:
    // Awake takes no arguments, so a case passes its choice through this static; it has to be set
    // before AddComponent, which already runs the claim.
    static inline rv::SecondCopy removes = rv::SecondCopy::Object;

    void Awake() override {
        rv::SceneSingleton<Solo>::Claim(*this, removes, engine::LogType::Warning,
                                        "a second Solo on '" + gameObject().name() + "' is removed");
    }
    // A removed second copy comes through here as well, and the claim of the first Solo must
    // survive that; the test checks Get() after the copy is gone.
    void OnDestroy() override { rv::SceneSingleton<Solo>::Clear(*this); }
};

RV_REGISTER_TYPE(Solo)

void Solo::Describe(engine::TypeBuilder<Solo>&) {}

namespace {

using engine::LogType;
using rv::SecondCopy;
using rv::SceneSingleton;

struct Removal {
    const char* name;
    SecondCopy removes;
    bool objectStays;
    bool rootStays;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const Removal& c, std::ostream* os) {
    *os << c.name;
}

class SecondCopies : public ::testing::TestWithParam<Removal> {};

TEST_P(SecondCopies, RemoveWhatTheyAreToldAndLeaveTheFirstInPlace) {
    const Removal& c = GetParam();
    Solo::removes = c.removes;
    testing_support::EngineHarness h;
    engine::World& world = h.engine().world();
    Solo* first = world.CreateObject("First")->AddComponent<Solo>();
    EXPECT_EQ(SceneSingleton<Solo>::Get(), first);

    testing_support::LogCapture log;
    world.CreateObject("Root");
    // The copy sits under a parent so that the three kinds differ: Object removes Copy and keeps
    // Root, Root takes both away, and Component leaves both objects and drops only the Solo.
    engine::Object* copy = world.CreateObject("Copy", &world.Find("Root")->transform());
    copy->AddComponent<Solo>();
    h.Step();
    EXPECT_EQ(log.Count(LogType::Warning, "a second Solo on 'Copy' is removed"), 1);
    EXPECT_EQ(SceneSingleton<Solo>::Get(), first);
    EXPECT_EQ(world.Find("Root") != nullptr, c.rootStays);
    // The path lookup also gives null when Root itself is gone, which is why the Root case has
    // objectStays false.
    engine::Object* stays = world.Find("Root/Copy");
    EXPECT_EQ(stays != nullptr, c.objectStays);
    if (stays) {
        EXPECT_EQ(stays->GetComponent<Solo>(), nullptr) << "the copy's component is gone";
    }

    world.Destroy(&first->gameObject());
    h.Step();
    EXPECT_EQ(SceneSingleton<Solo>::Get(), nullptr) << "the place is free once the first is gone";
    Solo* next = world.CreateObject("Next")->AddComponent<Solo>();
    EXPECT_EQ(SceneSingleton<Solo>::Get(), next);
    // Frees the place again before the case ends, because the claim is kept per type and the next
    // case expects its own First to get it.
    world.Destroy(&next->gameObject());
    h.Step();
}

INSTANTIATE_TEST_SUITE_P(Kinds, SecondCopies,
                         ::testing::Values(Removal{"Object", SecondCopy::Object, false, true},
                                           Removal{"Root", SecondCopy::Root, false, false},
                                           Removal{"Component", SecondCopy::Component, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace singleton_tests
