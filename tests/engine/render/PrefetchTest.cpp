// Pictures read ahead of a scene load: decoded in the background, held through the next load's clean-up,
// used by the load, let go once it has loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/render/AssetPrefetcher.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;
using testing_support::EngineHarness;
using testing_support::TempDir;

const fs::path kPictures = fs::path(RV_TEST_FIXTURES) / "render" / "Texture";

// A scene "Room" with a badge of its own and a crate from a prefab; a scene "Empty".
class Prefetch : public ::testing::Test {
protected:
    Prefetch() {
        fs::create_directories(dir.path() / "Texture");
        for (const char* picture : {"Badge.png", "Crate.svg"})
            fs::copy_file(kPictures / picture, dir.path() / "Texture" / picture);
        dir.Write("Props/Crate.prefab.json",
                  R"({"name": "Crate", "components": [{"type": "SpriteRenderer", "sprite": "Texture/Crate"}]})");
        dir.Write("Scenes/Room.scene.json", R"({"objects": [
            {"name": "Badge", "components": [{"type": "SpriteRenderer", "sprite": "Texture/Badge"}]},
            {"prefab": "Props/Crate"}]})");
        dir.Write("Scenes/Empty.scene.json", R"({"objects": []})");
    }
    // Steps until everything asked for is read; false when that takes more than two seconds.
    bool StepUntilDone(AssetPrefetcher& prefetcher) {
        for (int i = 0; i < 120 && !prefetcher.Done(); ++i) {
            h.Step();
            if (!prefetcher.Done()) std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        return prefetcher.Done();
    }
    bool Cached(const char* name) { return h.engine().assets().Cached<Texture2D>(Texture2D::kAssetKind, name) != nullptr; }

    TempDir dir;
    EngineHarness h{dir.path(), 50};
};

TEST_F(Prefetch, ASceneLoadUsesThePicturesReadAheadAndTheyAreLetGoOnceItHasLoaded) {
    AssetPrefetcher& prefetcher = AssetPrefetcher::Of(h.engine());
    prefetcher.PrefetchScene("Room");
    ASSERT_TRUE(StepUntilDone(prefetcher));
    EXPECT_TRUE(Cached("Texture/Badge"));
    EXPECT_TRUE(Cached("Texture/Crate")) << "named by the scene's prefab";
    EXPECT_EQ(prefetcher.heldCount(), 2u);
    // Gone from the disk: the load can only show them if it uses what was read.
    fs::remove_all(dir.path() / "Texture");
    ASSERT_TRUE(h.engine().scenes().LoadSceneNow("Room"));
    for (const char* name : {"Badge", "Crate"}) {
        Object* o = h.engine().world().Find(name);
        ASSERT_NE(o, nullptr) << name;
        auto* r = o->GetComponent<SpriteRenderer>();
        ASSERT_TRUE(r && r->sprite) << name;
        EXPECT_NE(r->sprite->texture(), nullptr) << name;
    }
    EXPECT_EQ(prefetcher.heldCount(), 0u) << "the scene's objects hold them now";
    ASSERT_TRUE(h.engine().scenes().LoadSceneNow("Empty"));
    EXPECT_FALSE(Cached("Texture/Badge")) << "freed with the scene that used them";
}

TEST_F(Prefetch, APrefabsPicturesAreHeldThroughTheNextLoadsCleanUpAndNoLonger) {
    ASSERT_TRUE(h.engine().scenes().LoadSceneNow("Empty"));
    AssetPrefetcher& prefetcher = AssetPrefetcher::Of(h.engine());
    prefetcher.PrefetchPrefab("Props/Crate");
    ASSERT_TRUE(StepUntilDone(prefetcher));
    EXPECT_EQ(prefetcher.heldCount(), 1u);
    h.engine().assets().ReleaseUnused();
    EXPECT_TRUE(Cached("Texture/Crate")) << "held while the scene plays";
    ASSERT_TRUE(h.engine().scenes().LoadSceneNow("Empty"));
    EXPECT_EQ(prefetcher.heldCount(), 0u);
    EXPECT_TRUE(Cached("Texture/Crate")) << "kept through the load, for a window the new scene opens";
    ASSERT_TRUE(h.engine().scenes().LoadSceneNow("Empty"));
    EXPECT_FALSE(Cached("Texture/Crate"));
}

TEST_F(Prefetch, NamesThatAreNoAssetAndMissingFilesAskForNothing) {
    AssetPrefetcher& prefetcher = AssetPrefetcher::Of(h.engine());
    prefetcher.PrefetchScene("Nowhere");
    prefetcher.PrefetchPrefab("../Props/Crate");
    EXPECT_TRUE(prefetcher.Done());
    h.Step();
    EXPECT_EQ(prefetcher.heldCount(), 0u);
}

}  // namespace
