// Particle systems made from "Particles/" prefabs: what the file sets, bad values, and stop actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/scene/Prefab.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace particles_test {

// Counts the stop callbacks its object receives.
class StopListener : public engine::Component {
    RV_COMPONENT(StopListener, engine::Component)
public:
    // Stays 0 unless the callback fires, so a test can tell one call from none and from a repeat.
    int stops = 0;
    void OnParticleSystemStopped() { ++stops; }
};

RV_REGISTER_TYPE(StopListener)

void StopListener::Describe(engine::TypeBuilder<StopListener>& b) {
    // The method overrides nothing in the base class. It is bound to a name here, and the string
    // has to keep matching the callback's name.
    b.Method("OnParticleSystemStopped", &StopListener::OnParticleSystemStopped);
}

}  // namespace particles_test

namespace {

using namespace engine;
using testing_support::EngineHarness;
using testing_support::LogCapture;

const std::filesystem::path kRoot = std::filesystem::path(RV_TEST_FIXTURES) / "particles";

class ParticlePrefab : public testing::Test {
protected:
    // Must be declared before world, because members are initialised in declaration order and
    // world binds to the engine that this harness owns.
    EngineHarness h{kRoot, 50};
    World& world = h.engine().world();

    // Returns null when the prefab does not load, so callers assert on the result before they
    // touch its components. Instantiate is reached only with a loaded prefab, because it takes it
    // by dereference.
    Object* Spawn(const std::string& name) {
        auto prefab = Prefab::Load(h.engine().assets(), name);
        if (!prefab) return nullptr;
        return Prefab::Instantiate(*prefab);
    }
};

TEST_F(ParticlePrefab, ReadsEverySetting) {
    // Created before the spawn, so that messages logged while the prefab loads are captured as
    // well.
    LogCapture log;
    Object* o = Spawn("Particles/Fountain");
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(log.Messages(LogType::Error).empty());
    auto* ps = o->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FLOAT_EQ(ps->duration, 2);
    EXPECT_TRUE(ps->looping);
    EXPECT_FLOAT_EQ(ps->startDelay, 0.25f);
    EXPECT_TRUE(ps->startLifetime.random);
    EXPECT_FLOAT_EQ(ps->startLifetime.min, 1);
    EXPECT_FLOAT_EQ(ps->startLifetime.max, 2);
    EXPECT_FLOAT_EQ(ps->startSpeed.max, 4);
    EXPECT_FALSE(ps->startSize.random);
    EXPECT_FLOAT_EQ(ps->startSize.min, 0.5f);
    EXPECT_TRUE(ps->startColor.random);
    EXPECT_EQ(ps->startColor.min, Color::Red());
    EXPECT_EQ(ps->startColor.max, Color::Blue());
    EXPECT_FLOAT_EQ(ps->gravityModifier, 0.5f);
    EXPECT_EQ(ps->simulationSpace, ParticleSimulationSpace::World);
    EXPECT_FALSE(ps->playOnAwake);
    EXPECT_EQ(ps->maxParticles, 200);
    EXPECT_EQ(ps->stopAction, ParticleStopAction::Callback);
    EXPECT_FALSE(ps->useAutoRandomSeed);
    EXPECT_EQ(ps->randomSeed, 42);
    EXPECT_FLOAT_EQ(ps->rateOverTime, 20);
    // An ASSERT rather than an EXPECT, because the next lines index bursts[0] and would read past
    // the end of an empty list.
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_FLOAT_EQ(ps->bursts[0].time, 0.5f);
    EXPECT_EQ(ps->bursts[0].count, 10);
    EXPECT_EQ(ps->bursts[0].cycles, 3);
    EXPECT_FLOAT_EQ(ps->bursts[0].interval, 0.25f);
    EXPECT_EQ(ps->shape.shapeType, ParticleShape::Type::Circle);
    EXPECT_FLOAT_EQ(ps->shape.radius, 0.75f);
    EXPECT_FLOAT_EQ(ps->shape.radiusThickness, 0);
    EXPECT_NEAR(ps->colorOverLifetime.Evaluate(0.5f).a, 0.5f, 1e-5f);
    EXPECT_NEAR(ps->sizeOverLifetime.Evaluate(0.5f), 1.25f, 1e-5f);
    auto* renderer = o->GetComponent<ParticleSystemRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sortingLayer, SortingLayer::Number(2));
    EXPECT_EQ(renderer->sortingOrder, -1);

    // Not playing on awake: nothing until Play, then the delay, the rate and the bursts.
    h.StepSeconds(0.5);
    // Half a second is already longer than the 0.25 s start delay, so a system that had started by
    // itself would show up here.
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    h.StepSeconds(1.25);  // 1 s of emission after the delay: 20 from the rate, bursts at 0.5, 0.75, 1.0
    // 20 per second for 1 s gives 20, and three burst cycles of 10 give 30, so 50 in all. The last
    // cycle falls at 1.0 s, right at the end of the window, and still counts. The total stays well
    // under maxParticles (200), so the cap does not interfere.
    EXPECT_EQ(ps->emittedCount(), 20 + 30);
}

TEST_F(ParticlePrefab, BadValuesAreReportedAndLeaveTheDefaults) {
    LogCapture log;
    Object* o = Spawn("Particles/BadValues");
    ASSERT_NE(o, nullptr);
    auto* ps = o->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // Each message is expected exactly once, which catches both a silently ignored value and one
    // that is reported twice. The object is still created, as the assertions above require.
    EXPECT_EQ(log.Count(LogType::Error, "expected one of None, Disable, Destroy, Callback"), 1);
    EXPECT_EQ(log.Count(LogType::Error, "expected a number or [min, max]"), 1);
    EXPECT_EQ(log.Count(LogType::Error, "expected one of Cone, Circle, Box"), 1);
    // A bad duration is a warning and not an error: the value is replaced by kMinDuration below,
    // whereas the rejected settings fall back to their defaults.
    EXPECT_EQ(log.Count(LogType::Warning, "duration"), 1);
    EXPECT_EQ(ps->stopAction, ParticleStopAction::None);
    EXPECT_FALSE(ps->startLifetime.random);
    // The rejected range leaves a plain constant of 5, which is why random must be false as well.
    EXPECT_FLOAT_EQ(ps->startLifetime.min, 5);
    EXPECT_EQ(ps->shape.shapeType, ParticleShape::Type::Cone);
    EXPECT_FLOAT_EQ(ps->duration, ParticleSystem::kMinDuration);
    EXPECT_FLOAT_EQ(ps->rateOverTime, 4);  // the good values are kept
}

TEST_F(ParticlePrefab, AOneShotDestroysItsObjectOnceItsParticlesAreGone) {
    Object* o = Spawn("Particles/OneShot");
    ASSERT_NE(o, nullptr);
    // The raw pointer o cannot tell whether its object still exists. The Ref turns false once the
    // object is destroyed, so the checks below use it instead.
    Ref<Object> ref = o;
    auto* ps = o->GetComponent<ParticleSystem>();
    h.StepSeconds(0.3);  // emission over, particles still alive
    ASSERT_TRUE(ref);
    EXPECT_FALSE(ps->isEmitting());
    // All 12 particles are still alive although emission has ended, so the object must not be
    // destroyed yet: the stop action waits for the last particle, not for the end of emission.
    EXPECT_EQ(ps->particleCount(), 12);
    h.StepSeconds(0.3);
    // By 0.6 s in total the particles have expired and the object has gone with them. From here on
    // o and ps dangle and must not be used.
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.Find("Puff"), nullptr);
}

TEST_F(ParticlePrefab, StopActionsRunOnceWhenTheSystemEnds) {
    // One stop action and what is expected after the system has ended: whether the object is still
    // active, whether it still exists, and how many callbacks it received. For Destroy only alive
    // is checked, since there is no object left to ask.
    struct Case {
        ParticleStopAction action;
        bool active;
        bool alive;
        int callbacks;
    };
    const Case cases[] = {
        {ParticleStopAction::None, true, true, 0},
        {ParticleStopAction::Disable, false, true, 0},
        {ParticleStopAction::Destroy, false, false, 0},
        {ParticleStopAction::Callback, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stop action " + std::to_string(static_cast<int>(c.action)));
        Object* o = Spawn("Particles/OneShot");
        ASSERT_NE(o, nullptr);
        auto* listener = o->AddComponent<particles_test::StopListener>();
        auto* ps = o->GetComponent<ParticleSystem>();
        // Replaces the action from the prefab before the first step, so the same one-shot effect
        // can end in each of the four ways.
        ps->stopAction = c.action;
        Ref<Object> ref = o;
        // The one-shot is over within 0.6 s, so a full second also leaves time for an action that
        // wrongly ran twice to be counted.
        h.StepSeconds(1.0);
        ASSERT_EQ(static_cast<bool>(ref), c.alive);
        // After Destroy the pointers o, listener and ps are all dead, so the loop must move on
        // before the lines below read them.
        if (!c.alive) continue;
        EXPECT_EQ(o->activeSelf(), c.active);
        EXPECT_EQ(listener->stops, c.callbacks);
        EXPECT_TRUE(ps->isStopped());
        // The surviving object is removed and a step is run before the next case spawns its own
        // copy.
        world.Destroy(o);
        h.Step();
    }
}

}  // namespace
