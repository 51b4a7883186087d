// The water tap and the water look, on the fixture scene tests/fixtures/water: drops made at most once a
// frame in the tap's range, destroyed after their life, falling under physics into the basin, and drawn
// by the camera's water effect as one body of water.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameRandom.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/TimeState.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneManager.h"
#include "modes/WaterCamera.h"
#include "modes/WaterCreator.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace {

using namespace engine;

class WaterTap : public testing::Test {
protected:
    void SetUp() override {
        harness_ = std::make_unique<testing_support::EngineHarness>(std::filesystem::path(RV_TEST_FIXTURES) /
                                                                    "water");
        harness_->engine().assets().AddFallbackRoot(RV_DEFAULT_ASSETS);
        auto module = std::make_unique<RenderModule>(harness_->engine());
        render_ = module.get();
        harness_->engine().AddModule(std::move(module));
        ASSERT_TRUE(harness_->engine().scenes().LoadSceneNow("WaterTap"));
        tap_ = harness_->engine().world().Find("Tap")->GetComponent<rv::WaterCreator>();
        ASSERT_NE(tap_, nullptr);
    }
    void TearDown() override {
        for (LogType type : {LogType::Error, LogType::Warning}) {
            for (const std::string& m : log_.Messages(type)) ADD_FAILURE() << m;
        }
    }

    // The tap's drops, in the order made.
    std::vector<Object*> Drops() const {
        std::vector<Object*> out;
        for (Transform* child : tap_->transform().children()) {
            if (child->gameObject().name() == "Drop") out.push_back(&child->gameObject());
        }
        return out;
    }
    void Step(int frames = 1) { harness_->Step(frames); }
    double now() const { return harness_->engine().time().frameTime; }

    testing_support::LogCapture log_;
    std::unique_ptr<testing_support::EngineHarness> harness_;
    RenderModule* render_ = nullptr;
    rv::WaterCreator* tap_ = nullptr;
};

TEST_F(WaterTap, PoursAtMostOneDropAFrameAndEachLivesItsLifeTime) {
    Step();
    EXPECT_EQ(Drops().size(), 1u) << "the first frame pours at once";
    Step(59);
    EXPECT_EQ(Drops().size(), 60u) << "an interval shorter than a frame still gives one drop a frame";
    // Drops made 3 seconds ago go: the count levels off at one second of frames times the life.
    Step(60 * 3);
    const std::size_t steady = Drops().size();
    EXPECT_GE(steady, 179u);
    EXPECT_LE(steady, 181u);
    Step(30);
    EXPECT_NEAR(static_cast<double>(Drops().size()), static_cast<double>(steady), 1.0);
}

TEST_F(WaterTap, AnIntervalLongerThanAFrameSkipsFrames) {
    tap_->creatInterval = 0.04f;  // 2.4 frames at 60 fps: a drop every third frame
    Step(30);
    EXPECT_EQ(Drops().size(), 10u);
}

TEST_F(WaterTap, DropsAppearInTheRangeCentredOnTheTap) {
    const Vector3 at = tap_->transform().position();
    // Every draw at its lowest, then at its highest: the range's two corners.
    struct Case {
        bool high;
        float dx, dy;
    };
    for (const Case c : {Case{false, -0.15f, -0.05f}, Case{true, 0.15f, 0.05f}}) {
        rv::GameRandom::ScopedSource source(
            [high = c.high](std::int64_t lo, std::int64_t hi) { return high ? hi : lo; });
        Step();
        const Vector3 p = Drops().back()->transform().position();
        EXPECT_NEAR(p.x, at.x + c.dx, 1e-4) << (c.high ? "high" : "low");
        EXPECT_NEAR(p.y, at.y + c.dy, 1e-4) << (c.high ? "high" : "low");
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_NE(Drops().back()->GetComponent<Rigidbody2D>(), nullptr);
    }
}

TEST_F(WaterTap, TapCloseStopsTheDropsAndTheSound) {
    Step(10);
    auto* sound = tap_->GetComponent<AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isPlaying()) << "the pouring sound starts with the tap";
    tap_->TapClose();
    const std::size_t made = Drops().size();
    Step(30);
    EXPECT_EQ(Drops().size(), made) << "no drop after TapClose; the made ones live on";
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_FALSE(tap_->enabled());
    Step(60 * 3);
    EXPECT_TRUE(Drops().empty());
}

TEST_F(WaterTap, DropsFallIntoTheBasinAndShowAsWater) {
    Step(240);  // 4 s of pouring: the water runs down the ramp, against the basin's wall and in
    int inBasin = 0;
    for (Object* d : Drops()) {
        const Vector3 p = d->transform().position();
        if (p.x > 0.55f && p.x < 3.25f && p.y > -4.05f && p.y < -1.0f) ++inBasin;
    }
    EXPECT_GT(inBasin, 20);

    auto* water = harness_->engine().world().Find("Main Camera")->GetComponent<rv::WaterCamera>();
    ASSERT_NE(water, nullptr);
    EXPECT_GT(water->dropsDrawn(), 100);  // those the camera sees
    EXPECT_LE(water->dropsDrawn(), static_cast<int>(Drops().size()));
    const PixelImage frame = render_->screen().ReadPixels();
    if (const char* dir = std::getenv("RV_SHOTS_DIR")) {  // to look at the water
        std::string error;
        EXPECT_TRUE(ImageCodec::SavePng(std::filesystem::path(dir) / "WaterTap.png", frame, error)) << error;
    }
    // The water's blue body (0.2, 0.55, 0.95 at 0.85 over the light backdrop) inside the basin.
    auto blue = [](Color32 p) { return p.b > 200 && p.r < 90 && p.g > 120 && p.g < 175; };
    int bluePixels = 0;
    for (int y = 640 - 405; y < 640 - 100; ++y) {  // the basin's inside, 100 pixels a unit
        for (int x = 360 + 55; x < 360 + 325; ++x) bluePixels += blue(frame.at(x, y)) ? 1 : 0;
    }
    EXPECT_GT(bluePixels, 2000);

    // Without the material the frame is copied unchanged: the drops' layer is not drawn at all.
    water->waterMaterial = nullptr;
    Step();
    const PixelImage plain = render_->screen().ReadPixels();
    int anyBlue = 0;
    for (const Color32& p : plain.pixels) anyBlue += blue(p) ? 1 : 0;
    EXPECT_EQ(anyBlue, 0);
    EXPECT_EQ(water->dropsDrawn(), 0);
}

}  // namespace
