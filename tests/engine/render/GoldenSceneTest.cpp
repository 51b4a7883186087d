// The showcase scene drawn headless against its committed picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageComparison.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineHarness.h"
#include "support/GoldenPicture.h"

namespace {

using namespace engine;

// The macro has to be a string giving the fixtures directory. The same folder is the harness's
// root for loading the scene and holds the expected picture.
const std::filesystem::path kRoot = std::filesystem::path(RV_TEST_FIXTURES) / "render";
const std::filesystem::path kGolden = kRoot / "golden" / "RenderShowcase.png";
// Software drawing is exact on one machine; the slack covers font and image library versions.
constexpr ImageComparison::Tolerance kTolerance{16, 0.002};

// Renders the scene in an engine of its own and returns the pixels by value, so the picture
// outlives that engine. An empty change leaves the scene as loaded.
PixelImage RenderShowcase(const std::function<void(Engine&)>& change = {}) {
    testing_support::EngineHarness h(kRoot);
    h.engine().AddModule(std::make_unique<RenderModule>(h.engine()));
    EXPECT_TRUE(h.engine().scenes().LoadSceneNow("RenderShowcase"));
    // Runs after loading, when the objects exist, and before the frames are stepped, so the change
    // is in the picture that is read back.
    if (change) change(h.engine());
    h.Step(2);
    return h.engine().FindModule<RenderModule>()->screen().ReadPixels();
}

TEST(GoldenScene, ShowcaseMatchesItsPicture) {
    PixelImage actual = RenderShowcase();
    EXPECT_TRUE(testing_support::MatchesGolden(actual, kGolden, kTolerance));
}

// Guards the tolerance itself: if it were too loose, the test above would pass whatever was drawn.
TEST(GoldenScene, ChangedSceneDoesNotMatch) {
    PixelImage expected;
    std::string error;
    ASSERT_TRUE(ImageCodec::Load(kGolden, expected, error)) << error;
    // One sprite moved by a fifth of a unit is enough to fail the comparison.
    PixelImage moved = RenderShowcase([](Engine& e) {
        Object* crate = e.world().Find("Crate");
        // Leaves just the lambda on failure; the scene is then rendered unchanged and the
        // comparison below fails too.
        ASSERT_NE(crate, nullptr);
        crate->transform().Translate({0.2f, 0, 0});
    });
    EXPECT_FALSE(ImageComparison::Compare(moved, expected, kTolerance).matches);
    // Changes colour without moving anything, so it checks the comparison of channel values,
    // whereas the shifted crate checks position.
    PixelImage tinted = RenderShowcase([](Engine& e) {
        e.world().Find("Badge")->GetComponent<SpriteRenderer>()->color = {0.2f, 1, 0.2f, 1};
    });
    EXPECT_FALSE(ImageComparison::Compare(tinted, expected, kTolerance).matches);
}

}  // namespace
