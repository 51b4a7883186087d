// How many particles a system emits and keeps: rate, bursts, cycles, delay, lifetimes, the cap, the
// seed, and the Play / Stop / Pause / Clear controls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;
using testing_support::EngineHarness;

// A still system that only emits what a case asks for, with particles that outlive the test.
ParticleSystem* MakeSystem(World& world, const std::function<void(ParticleSystem&)>& setup) {
    // The settings below are made after the component is added but before any frame is stepped, so
    // they are in place when the first particle is due.
    Object* o = world.CreateObject("Fx");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->startSpeed = MinMaxFloat::Constant(0);
    // No run here lasts anywhere near 100 seconds, so unless a case shortens this, no particle
    // dies of age and the live count can be compared with the emitted count.
    ps->startLifetime = MinMaxFloat::Constant(100);
    ps->rateOverTime = 0;
    ps->useAutoRandomSeed = false;
    // Runs last so that a case can override any of the values above.
    setup(*ps);
    return ps;
}

// The expected number stands for both the emitted and the live count after the given seconds.
struct EmissionCase {
    std::string name;
    std::function<void(ParticleSystem&)> setup;
    double seconds;
    int expected;
};

// By default the burst fires once, and the interval matters only when it repeats. Zero cycles
// means repeating until the system's cycle ends.
ParticleBurst Burst(float time, int count, int cycles = 1, float interval = 0.01f) {
    ParticleBurst b;
    b.time = time;
    b.count = count;
    b.cycles = cycles;
    b.interval = interval;
    return b;
}

// Every case runs at three frame rates and must give the same count. At 60 fps a rate of 10 is a
// sixth of a particle per frame, so fractions have to be carried from frame to frame.
TEST(ParticleEmission, CountsOverAKnownTimeAtEveryFrameRate) {
    const std::vector<EmissionCase> cases = {
        {"rate for one second", [](ParticleSystem& p) { p.rateOverTime = 10; }, 1.0, 10},
        {"rate over two looping cycles",
         [](ParticleSystem& p) {
             p.rateOverTime = 25;
             p.duration = 1;
         },
         2.0, 50},
        {"rate stops after a cycle that does not loop",
         [](ParticleSystem& p) {
             p.rateOverTime = 10;
             // The run lasts 3 seconds but emission ends after the one-second cycle: 10 per second
             // for 1 second gives 10.
             p.duration = 1;
             p.looping = false;
         },
         3.0, 10},
        {"looping keeps emitting",
         [](ParticleSystem& p) {
             p.rateOverTime = 10;
             p.duration = 1;
         },
         3.0, 30},
        {"burst at the start",
         [](ParticleSystem& p) {
             p.bursts = {Burst(0, 30)};
             p.looping = false;
         },
         0.1, 30},
        {"burst in every cycle",
         [](ParticleSystem& p) {
             // Due at 0.5, 1.5 and 2.5 seconds, all within the 2.6 second run: 3 times 4 gives 12.
             p.bursts = {Burst(0.5f, 4)};
             p.duration = 1;
         },
         2.6, 12},
        {"burst repeats with its interval",
         [](ParticleSystem& p) {
             // Fires at 0.2, 0.5 and 0.8 seconds with 5 particles each, which makes 15.
             p.bursts = {Burst(0.2f, 5, 3, 0.3f)};
             p.duration = 2;
             p.looping = false;
         },
         1.0, 15},
        {"burst not yet due", [](ParticleSystem& p) { p.bursts = {Burst(0.8f, 5)}; }, 0.5, 0},
        {"burst past the duration never fires",
         [](ParticleSystem& p) {
             // The cycle time starts over at 1 second, so 1.5 is never reached even though the
             // system loops for 3 seconds.
             p.bursts = {Burst(1.5f, 5)};
             p.duration = 1;
         },
         3.0, 0},
        {"burst repeated through the cycle",
         [](ParticleSystem& p) {
             // The expected 10 needs five firings of 2, at 0, 0.25, 0.5, 0.75 and 1.0 seconds, so
             // the one that falls on the end of the cycle counts as well.
             p.bursts = {Burst(0, 2, 0, 0.25f)};
             p.duration = 1;
             p.looping = false;
         },
         2.0, 10},
        {"start delay holds emission back",
         [](ParticleSystem& p) {
             p.rateOverTime = 10;
             // Only the second half of the run emits: 0.5 seconds at 10 per second gives 5.
             p.startDelay = 0.5f;
         },
         1.0, 5},
        {"rate and burst together",
         [](ParticleSystem& p) {
             p.rateOverTime = 10;
             p.bursts = {Burst(0, 3)};
         },
         1.0, 13},
        {"the cap limits live particles",
         [](ParticleSystem& p) {
             // The rate alone would give 50. The emitted count must be 7 too, so particles refused
             // by the cap are not counted as emitted.
             p.rateOverTime = 50;
             p.maxParticles = 7;
         },
         1.0, 7},
    };
    for (int fps : {50, 60, 30}) {
        for (const EmissionCase& c : cases) {
            SCOPED_TRACE(c.name + " at " + std::to_string(fps) + " fps");
            // A new engine for each case keeps systems and elapsed time from carrying over, and
            // the frame rate is set when it is built.
            EngineHarness h(RV_TEST_FIXTURES, fps);
            ParticleSystem* ps = MakeSystem(h.engine().world(), c.setup);
            h.StepSeconds(c.seconds);
            EXPECT_EQ(ps->emittedCount(), c.expected);
            EXPECT_EQ(ps->particleCount(), c.expected);
        }
    }
}

class ParticleControls : public testing::Test {
protected:
    // Frames last 0.02 seconds. The world belongs to this harness, so the harness has to be
    // declared first.
    EngineHarness h{RV_TEST_FIXTURES, 50};
    World& world = h.engine().world();
};

TEST_F(ParticleControls, ParticlesDieAtTheirLifetime) {
    ParticleSystem* ps = MakeSystem(world, [](ParticleSystem& p) {
        p.bursts = {Burst(0, 5)};
        p.startLifetime = MinMaxFloat::Constant(0.5f);
        p.duration = 0.2f;
        p.looping = false;
    });
    // Emission ended at 0.2 seconds but the particles live until 0.5. A system counts as playing
    // while any are alive, even when it no longer emits.
    h.StepSeconds(0.4);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    h.StepSeconds(0.2);
    EXPECT_EQ(ps->particleCount(), 0);
    // About 0.6 seconds in, the last particle is gone, and the system stops by itself without a
    // call to Stop.
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleControls, RandomLifetimesStayInRangeAndEachEndsOnTime) {
    ParticleSystem* ps = MakeSystem(world, [](ParticleSystem& p) {
        p.bursts = {Burst(0, 200)};
        // Leaves ample room for the burst of 200, so the cap cannot affect the counts.
        p.maxParticles = 1000;
        p.startLifetime = MinMaxFloat::Between(1, 2);
        p.looping = false;
        p.duration = 0.1f;
    });
    h.Step();
    ASSERT_EQ(ps->particleCount(), 200);
    // Both start outside the range from 1 to 2, so the first particle replaces them.
    float lo = 10, hi = 0;
    for (const Particle& p : ps->particles()) {
        lo = std::min(lo, p.lifetime);
        hi = std::max(hi, p.lifetime);
    }
    EXPECT_GE(lo, 1.0f);
    EXPECT_LE(hi, 2.0f);
    EXPECT_GT(hi - lo, 0.5f);  // really spread, not one value
    // About 1.5 seconds in, the shorter lifetimes have run out and the longer ones have not, so
    // the count must lie strictly between 0 and 200.
    h.StepSeconds(1.5);
    ASSERT_GT(ps->particleCount(), 0);
    ASSERT_LT(ps->particleCount(), 200);
    for (const Particle& p : ps->particles()) EXPECT_LT(p.age, p.lifetime);
    // Brings the time to about 2.1 seconds, past the longest possible lifetime.
    h.StepSeconds(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleControls, TheSameSeedGivesTheSameParticles) {
    auto make = [&](int seed) {
        return MakeSystem(world, [seed](ParticleSystem& p) {
            p.randomSeed = seed;
            p.rateOverTime = 20;
            p.startSpeed = MinMaxFloat::Between(1, 3);
            p.startSize = MinMaxFloat::Between(0.1f, 1);
            p.startColor = MinMaxColor::Between(Color::Red(), Color::Blue());
        });
    };
    // All three run side by side in one world. The first two can match only if neither one's
    // random draws disturb the other's.
    ParticleSystem* a = make(7);
    ParticleSystem* b = make(7);
    ParticleSystem* c = make(8);
    h.StepSeconds(1.0);
    ASSERT_EQ(a->particleCount(), 20);
    ASSERT_EQ(b->particleCount(), 20);
    bool differs = false;
    for (std::size_t i = 0; i < a->particles().size(); ++i) {
        const Particle &pa = a->particles()[i], &pb = b->particles()[i], &pc = c->particles()[i];
        EXPECT_EQ(pa.position, pb.position);
        EXPECT_EQ(pa.velocity, pb.velocity);
        EXPECT_EQ(pa.startSize, pb.startSize);
        EXPECT_EQ(pa.startColor, pb.startColor);
        // One different velocity is enough, since another seed may still give some equal values.
        differs = differs || !(pa.velocity == pc.velocity);
    }
    EXPECT_TRUE(differs);

    // Played again from the start, a seeded system repeats itself.
    const std::vector<Particle> first = a->particles();
    a->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    a->Play();
    h.StepSeconds(1.0);
    ASSERT_EQ(a->particleCount(), 20);
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(a->particles()[i].startSize, first[i].startSize);
}

TEST_F(ParticleControls, PauseFreezesAndPlayResumes) {
    ParticleSystem* ps = MakeSystem(world, [](ParticleSystem& p) { p.rateOverTime = 10; });
    h.StepSeconds(0.5);
    ASSERT_EQ(ps->particleCount(), 5);
    // Taken by value before the pause, so it can be compared with the particle's age afterwards.
    const float age = ps->particles().front().age;
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    // A running system would emit 10 more in this second. The count and the age must both stand
    // still.
    h.StepSeconds(1.0);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_FLOAT_EQ(ps->particles().front().age, age);
    ps->Play();
    h.StepSeconds(0.5);
    // 5 from before the pause and 5 after it, so the paused second is not made up for.
    EXPECT_EQ(ps->emittedCount(), 10);
    EXPECT_GT(ps->particles().front().age, age);
}

TEST_F(ParticleControls, StopEndsEmissionAndLetsParticlesFinish) {
    ParticleSystem* ps = MakeSystem(world, [](ParticleSystem& p) {
        p.rateOverTime = 10;
        p.startLifetime = MinMaxFloat::Constant(1);
    });
    h.StepSeconds(0.5);
    // Without an argument, Stop ends emission only and the living particles finish their lives.
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    // At 1.0 seconds the particles emitted last are still younger than their one-second lifetime.
    // By 1.6 seconds even those are gone, and only then does the system count as stopped.
    h.StepSeconds(0.5);
    EXPECT_EQ(ps->emittedCount(), 5);
    EXPECT_GT(ps->particleCount(), 0);
    h.StepSeconds(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleControls, StopAndClearEndsAtOnceWhileClearKeepsEmitting) {
    ParticleSystem* stopped = MakeSystem(world, [](ParticleSystem& p) { p.rateOverTime = 10; });
    ParticleSystem* cleared = MakeSystem(world, [](ParticleSystem& p) { p.rateOverTime = 10; });
    h.StepSeconds(0.5);
    stopped->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    // Clear removes the particles but leaves emission running, so the next half second brings 5
    // new ones.
    cleared->Clear();
    EXPECT_EQ(stopped->particleCount(), 0);
    EXPECT_TRUE(stopped->isStopped());
    EXPECT_EQ(cleared->particleCount(), 0);
    EXPECT_TRUE(cleared->isEmitting());
    h.StepSeconds(0.5);
    EXPECT_EQ(stopped->particleCount(), 0);
    EXPECT_EQ(cleared->particleCount(), 5);
}

TEST_F(ParticleControls, PlayOnAwakeDecidesWhetherItStartsByItself) {
    Object* o = world.CreateObject("Idle", nullptr);
    // The object is inactive while the component is set up, so playOnAwake is already false when
    // activation would otherwise start it.
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 10;
    o->SetActive(true);
    h.StepSeconds(0.5);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    h.StepSeconds(0.5);
    // Only emission after Play counts: 0.5 seconds at 10 per second. The idle half second before
    // adds nothing.
    EXPECT_EQ(ps->emittedCount(), 5);
}

}  // namespace
