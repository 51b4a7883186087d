// Particles drawn by the render module, headless: where they show, their colour, sorting against other
// renderers, and the default dot.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/particles/SoftDot.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Prefab.h"
#include "engine/view/Camera.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;
using testing_support::EngineHarness;

const std::filesystem::path kRoot = std::filesystem::path(RV_TEST_FIXTURES) / "particles";
// Has to match the camera's clear colour set in the fixture, since tests treat any pixel that
// differs from it as drawn.
constexpr Color32 kBackground{0, 0, 0, 255};

class ParticleRender : public testing::Test {
protected:
    // The members declared further down, h and world included, are already initialised when this
    // body runs. The raw module pointer is taken before the unique_ptr is moved into the engine,
    // which owns the module from then on.
    ParticleRender() {
        auto m = std::make_unique<RenderModule>(h.engine());
        module = m.get();
        h.engine().AddModule(std::move(m));
        Object* c = world.CreateObject("Camera");
        c->transform().SetPosition({0, 0, -10});
        camera = c->AddComponent<Camera>();
        camera->backgroundColor = Color::Black();
    }

    // Returns null if the prefab fails to load or to instantiate. The position is set before any
    // step runs, so the effect is in place from its first simulated frame.
    Object* SpawnSparkle(Vector3 at) {
        auto prefab = Prefab::Load(h.engine().assets(), "Particles/Sparkle");
        if (!prefab) return nullptr;
        Object* o = Prefab::Instantiate(*prefab);
        if (o) o->transform().SetPosition(at);
        return o;
    }
    // Projects a world point to the screen and reads the pixel it falls in, dropping the fraction.
    // The point has to be in the camera's view. The parameter hides the fixture's world member
    // inside this function.
    Color32 PixelAt(Vector3 world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return module->screen().GetPixel32(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    EngineHarness h{kRoot, 50};
    World& world = h.engine().world();
    RenderModule* module = nullptr;
    Camera* camera = nullptr;
};

TEST_F(ParticleRender, ParticlesShowWhereTheyAreInTheirColour) {
    ASSERT_NE(SpawnSparkle({2, 1, 0}), nullptr);
    h.Step(2);
    const Color32 centre = PixelAt({2, 1, 0});
    EXPECT_GT(centre.r, 200);  // orange: full red, half green
    EXPECT_NEAR(centre.g, 128, 20);
    EXPECT_LT(centre.b, 10);

    // Every lit pixel lies within the particle's half size (0.25 units) of its centre.
    const Vector3 c = camera->WorldToScreenPoint({2, 1, 0});
    // Converts 0.25 world units to pixels: the view is 2 * orthographicSize units high, so
    // dividing the pixel height by that gives pixels per unit. With a height of 600 and a size of
    // 5, for example, that is 60 pixels per unit and a radius of 15.
    const float radius = 0.25f * camera->pixelRect().height / (2 * camera->orthographicSize);
    int lit = 0;
    const RenderTexture& screen = module->screen();
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if (screen.GetPixel32(x, y) == kBackground) continue;
            ++lit;
            // Adding 0.5 measures from the pixel's centre, and the extra 1 allows for a partly
            // covered edge pixel. The axes are checked separately, so the bound is a square around
            // the particle.
            EXPECT_LE(std::abs(static_cast<float>(x) + 0.5f - c.x), radius + 1) << x << "," << y;
            EXPECT_LE(std::abs(static_cast<float>(y) + 0.5f - c.y), radius + 1) << x << "," << y;
        }
    }
    // Without this the loop above would also pass on a blank screen, where no pixel is ever
    // compared.
    EXPECT_GT(lit, 100);
}

TEST_F(ParticleRender, ParticlesSortAgainstOtherRenderers) {
    struct Case {
        int particleOrder;
        bool particleOnTop;
    };
    // A white texture makes the card's tint its final colour, so pure blue can be compared exactly
    // below.
    auto white = std::make_shared<Texture2D>(16, 16, Color32{255, 255, 255, 255});
    Object* back = world.CreateObject("Card");
    auto* card = back->AddComponent<SpriteRenderer>();
    card->sprite = Sprite::Create(white);
    card->color = Color::Blue();
    // The card keeps its default sorting order. Order 1 must put the particle over it and -1 under
    // it, with both at the same position so that only the order decides.
    for (const Case c : {Case{1, true}, Case{-1, false}}) {
        SCOPED_TRACE("order " + std::to_string(c.particleOrder));
        Object* o = SpawnSparkle({0, 0, 0});
        ASSERT_NE(o, nullptr);
        o->GetComponent<ParticleSystemRenderer>()->sortingOrder = c.particleOrder;
        h.Step(2);
        const Color32 centre = PixelAt({0, 0, 0});
        if (c.particleOnTop) {
            EXPECT_GT(centre.r, 200);
        } else {
            // The inner parentheses keep the commas of the braced colour from being read as extra
            // macro arguments.
            EXPECT_EQ(centre, (Color32{0, 0, 255, 255}));
        }
        // Removes this sparkle before the next case, where a leftover one at order 1 would still
        // cover the card.
        world.Destroy(o);
        h.Step();
    }
}

TEST_F(ParticleRender, AStoppedOrHiddenSystemDrawsNothing) {
    Object* o = SpawnSparkle({0, 0, 0});
    ASSERT_NE(o, nullptr);
    h.Step(2);
    // Makes sure that something was drawn first, otherwise the final check would prove nothing
    // about stopping.
    ASSERT_NE(PixelAt({0, 0, 0}), kBackground);
    // Clearing matters here: stopping emission alone would leave the living particles on screen.
    o->GetComponent<ParticleSystem>()->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    h.Step();
    EXPECT_EQ(PixelAt({0, 0, 0}), kBackground);
}

TEST(SoftDotTexture, IsOpaqueInTheMiddleAndFadesToClearAtTheRim) {
    auto dot = SoftDot::Make(32);
    ASSERT_EQ(dot->width(), 32);
    ASSERT_EQ(dot->height(), 32);
    // With an even size the true centre lies on the corner between pixels 15 and 16, so pixel 16
    // is half a pixel off and need not be fully opaque.
    EXPECT_GT(dot->GetPixel32(16, 16).a, 240);
    EXPECT_EQ(dot->GetPixel32(0, 0).a, 0);
    EXPECT_LE(dot->GetPixel32(31, 16).a, 2);
    // Walks from the middle to the right edge: alpha may stay level from one pixel to the next but
    // must not rise, so there is no ring or bump in the fade.
    for (int x = 17; x < 32; ++x) EXPECT_LE(dot->GetPixel32(x, 16).a, dot->GetPixel32(x - 1, 16).a);
    EXPECT_EQ(dot->GetPixel32(16, 16).r, 255);
    // Samples are stored row by row, so (16, 16) in a texture 32 wide is element 16 * 32 + 16 =
    // 528.
    EXPECT_EQ(dot->samplePixels()[16 * 32 + 16].a, dot->GetPixel32(16, 16).a);  // uploaded for drawing
}

}  // namespace
