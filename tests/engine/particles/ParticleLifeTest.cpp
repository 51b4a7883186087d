// What happens to a particle over its life: size and colour, speed and shape, gravity and the space
// it lives in.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/particles/ParticleSystem.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;
using testing_support::EngineHarness;

class ParticleLife : public testing::Test {
protected:
    EngineHarness h{RV_TEST_FIXTURES, 50};
    World& world = h.engine().world();

    // One burst at the start of a single cycle, seeded.
    ParticleSystem* Burst(int count, const std::function<void(ParticleSystem&)>& setup) {
        Object* o = world.CreateObject("Fx");
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0;
        ps->looping = false;
        ps->duration = 0.1f;
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 11;
        // Longer than any run here, so particles stay alive unless a test shortens it.
        ps->startLifetime = MinMaxFloat::Constant(10);
        // With no speed of their own, particles move only through gravity or a speed set by the
        // test.
        ps->startSpeed = MinMaxFloat::Constant(0);
        ParticleBurst b;
        b.count = count;
        ps->bursts = {b};
        // Comes last so that a test can replace any of the defaults above.
        setup(*ps);
        return ps;
    }
};

TEST_F(ParticleLife, SizeAndColourFollowTheirCurvesOverLife) {
    ParticleSystem* ps = Burst(1, [](ParticleSystem& p) {
        p.startSize = MinMaxFloat::Constant(2);
        // Size falls from 1 at birth to 0 at the end of life and multiplies the start size: a
        // quarter through, 2 times 0.75 gives 1.5. The keys must work in any order.
        p.sizeOverLifetime.keys = {{1, 0}, {0, 1}};  // listed out of order on purpose
        // From white to red only green and blue fade, so a quarter through they are 0.75 while red
        // stays 1. Alpha runs on its own keys.
        p.colorOverLifetime.colorKeys = {{Color::White(), 0}, {Color::Red(), 1}};
        p.colorOverLifetime.alphaKeys = {{1, 0}, {0, 1}};
    });
    struct Case {
        float life;
        float size;
        Color color;
    };
    const Case cases[] = {
        {0.0f, 2.0f, {1, 1, 1, 1}},
        {0.25f, 1.5f, {1, 0.75f, 0.75f, 0.75f}},
        {0.5f, 1.0f, {1, 0.5f, 0.5f, 0.5f}},
        {1.0f, 0.0f, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.life) + " of its life");
        // Built by hand and never emitted, which allows exact ages. With a lifetime of 4, a life
        // of 0.25 means an age of 1.
        Particle p;
        p.startSize = 2;
        p.lifetime = 4;
        p.age = c.life * 4;
        EXPECT_NEAR(ps->CurrentSize(p), c.size, 1e-4f);
        const Color got = ps->CurrentColor(p);
        EXPECT_NEAR(got.r, c.color.r, 1e-4f);
        EXPECT_NEAR(got.g, c.color.g, 1e-4f);
        EXPECT_NEAR(got.b, c.color.b, 1e-4f);
        EXPECT_NEAR(got.a, c.color.a, 1e-4f);
    }

    // And on a particle that has really lived half of a one-second life.
    ps->startLifetime = MinMaxFloat::Constant(1);
    // A lifetime is given to a particle when it is emitted, so the system is restarted to let its
    // burst fire with the new one-second value.
    ps->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    ps->Play();
    h.StepSeconds(0.5);
    ASSERT_EQ(ps->particleCount(), 1);
    // One frame is 0.02 of this life and changes the size by 0.04, so the tolerance allows for
    // being a single frame off.
    EXPECT_NEAR(ps->CurrentSize(ps->particles().front()), 1.0f, 0.05f);
    EXPECT_NEAR(ps->CurrentColor(ps->particles().front()).a, 0.5f, 0.05f);
}

TEST_F(ParticleLife, WithoutCurvesParticlesKeepTheirStartSizeAndColour) {
    ParticleSystem* ps = Burst(1, [](ParticleSystem& p) {
        p.startSize = MinMaxFloat::Constant(0.7f);
        p.startColor = MinMaxColor::Constant({0.2f, 0.4f, 0.6f, 0.8f});
    });
    // Runs far past the 0.1 second cycle, so the values must hold after emission has ended too.
    h.StepSeconds(1.0);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_FLOAT_EQ(ps->CurrentSize(ps->particles().front()), 0.7f);
    EXPECT_EQ(ps->CurrentColor(ps->particles().front()), (Color{0.2f, 0.4f, 0.6f, 0.8f}));
}

TEST_F(ParticleLife, GravityPullsParticlesDownByItsModifier) {
    for (float modifier : {0.0f, 1.0f, 2.0f}) {
        SCOPED_TRACE("modifier " + std::to_string(modifier));
        ParticleSystem* ps = Burst(1, [modifier](ParticleSystem& p) { p.gravityModifier = modifier; });
        h.StepSeconds(1.0);
        ASSERT_EQ(ps->particleCount(), 1);
        const Particle& p = ps->particles().front();
        // Uses the particle's own age, so the exact moment of the burst does not matter. The
        // position must follow the exact formula: adding whole-frame velocity steps of 0.02
        // seconds would be off by about 0.1 after one second at modifier 1, far beyond the
        // tolerance.
        EXPECT_NEAR(ps->WorldPosition(p).y, -0.5f * 9.81f * modifier * p.age * p.age, 1e-3f);
        EXPECT_NEAR(p.velocity.y, -9.81f * modifier * p.age, 1e-3f);
        // Each round makes its own system, so the old one is removed and a frame stepped before
        // the next begins.
        world.Destroy(&ps->gameObject());
        h.Step();
    }
}

TEST_F(ParticleLife, ShapesPlaceAndAimNewParticles) {
    struct Case {
        std::string name;
        std::function<void(ParticleShape&)> shape;
        // Receives the place where a particle started and its direction of flight, both worked out
        // from its state after one frame.
        std::function<void(const Vector3& position, const Vector3& direction)> check;
    };
    const std::vector<Case> cases = {
        {"a cone without angle fires straight up from its base line",
         [](ParticleShape& s) {
             s.shapeType = ParticleShape::Type::Cone;
             s.angle = 0;
             s.radius = 0.5f;
         },
         [](const Vector3& pos, const Vector3& dir) {
             // The cone places its particles on a flat line along x, reaching one radius to each
             // side.
             EXPECT_LE(std::abs(pos.x), 0.5f);
             EXPECT_FLOAT_EQ(pos.y, 0);
             EXPECT_NEAR(dir.x, 0, 1e-6f);
             EXPECT_NEAR(dir.y, 1, 1e-6f);
         }},
        {"a cone leans out up to its angle",
         [](ParticleShape& s) {
             s.shapeType = ParticleShape::Type::Cone;
             s.angle = 30;
             s.radius = 1;
         },
         [](const Vector3&, const Vector3& dir) {
             // A direction leaning 30 degrees from straight up has a y of cos 30, about 0.866. A
             // smaller lean gives a larger y, so this is the lower limit.
             EXPECT_GE(dir.y, std::cos(30.0f * 3.14159265f / 180.0f) - 1e-5f);
             EXPECT_NEAR(dir.Magnitude(), 1, 1e-5f);
         }},
        {"a circle rim places on the rim and fires outwards",
         [](ParticleShape& s) {
             s.shapeType = ParticleShape::Type::Circle;
             s.radius = 2;
             // Zero thickness keeps particles on the rim, while 1 in the next case lets them fill
             // the whole disc.
             s.radiusThickness = 0;
         },
         [](const Vector3& pos, const Vector3& dir) {
             EXPECT_NEAR(pos.Magnitude(), 2, 1e-4f);
             // The product of two unit vectors is 1 only when they point the same way, here
             // straight out from the centre.
             EXPECT_NEAR(Vector3::Dot(pos.Normalized(), dir), 1, 1e-4f);
         }},
        {"a filled circle places inside",
         [](ParticleShape& s) {
             s.shapeType = ParticleShape::Type::Circle;
             s.radius = 2;
             s.radiusThickness = 1;
         },
         [](const Vector3& pos, const Vector3&) { EXPECT_LE(pos.Magnitude(), 2.0001f); }},
        {"a box places inside it and fires up",
         [](ParticleShape& s) {
             s.shapeType = ParticleShape::Type::Box;
             // These are full side lengths centred on the object, so x reaches 1 and y 0.5 to
             // either side.
             s.boxSize = {2, 1, 0};
         },
         [](const Vector3& pos, const Vector3& dir) {
             EXPECT_LE(std::abs(pos.x), 1.0f);
             EXPECT_LE(std::abs(pos.y), 0.5f);
             EXPECT_EQ(dir, Vector3::Up());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = Burst(50, [&](ParticleSystem& p) {
            c.shape(p.shape);
            // Replaces the zero speed set by Burst. A direction can be recovered only from a
            // moving particle, and the division below relies on this same 3.
            p.startSpeed = MinMaxFloat::Constant(3);
        });
        h.Step();
        ASSERT_EQ(ps->particleCount(), 50);
        float spreadX = 0;
        for (const Particle& p : ps->particles()) {
            const Vector3 direction = p.velocity / 3.0f;
            // Particles may already have moved within their first frame, so the path is traced
            // back by their age. This works because their velocity is constant.
            const Vector3 start = p.position - p.velocity * p.age;
            c.check(start, direction);
            // The cone without an angle varies only in where its particles start, so position and
            // direction are added together to cover every shape.
            spreadX = std::max(spreadX, std::abs(start.x) + std::abs(direction.x));
        }
        EXPECT_GT(spreadX, 0.1f);  // the particles do not all start alike
        world.Destroy(&ps->gameObject());
        h.Step();
    }
}

TEST_F(ParticleLife, SimulationSpaceDecidesWhetherParticlesFollowTheObject) {
    struct Case {
        ParticleSimulationSpace space;
        float expectedX;
    };
    for (const Case& c :
         {Case{ParticleSimulationSpace::Local, 5.0f}, Case{ParticleSimulationSpace::World, 1.0f}}) {
        SCOPED_TRACE(c.space == ParticleSimulationSpace::Local ? "local" : "world");
        ParticleSystem* ps = Burst(1, [&](ParticleSystem& p) {
            p.simulationSpace = c.space;
            p.shape.shapeType = ParticleShape::Type::Box;
            // A box of no size puts the particle exactly on the object, so its x shows only where
            // the object was.
            p.shape.boxSize = {0, 0, 0};
        });
        // Set before the first frame, so the burst happens at x = 1. After the move to 5, a local
        // particle is carried along to 5 while a world particle stays at 1.
        ps->transform().SetPosition({1, 0, 0});
        h.Step();
        ps->transform().SetPosition({5, 0, 0});
        h.Step();
        ASSERT_EQ(ps->particleCount(), 1);
        EXPECT_NEAR(ps->WorldPosition(ps->particles().front()).x, c.expectedX, 1e-5f);
        world.Destroy(&ps->gameObject());
        h.Step();
    }
}

TEST_F(ParticleLife, ARotatedObjectAimsItsShape) {
    ParticleSystem* ps = Burst(1, [](ParticleSystem& p) {
        p.shape.shapeType = ParticleShape::Type::Box;
        p.shape.boxSize = {0, 0, 0};
        p.startSpeed = MinMaxFloat::Constant(2);
    });
    // A quarter turn about z takes the box's upward direction to negative x. At speed 2 a particle
    // aged 0.5 seconds is therefore at x = -1, with y still 0.
    ps->transform().SetRotation(Quaternion::Euler({0, 0, 90}));
    h.StepSeconds(0.5);
    ASSERT_EQ(ps->particleCount(), 1);
    const Vector3 at = ps->WorldPosition(ps->particles().front());
    EXPECT_NEAR(at.x, -2.0f * ps->particles().front().age, 1e-4f);
    EXPECT_NEAR(at.y, 0.0f, 1e-4f);
}

}  // namespace
