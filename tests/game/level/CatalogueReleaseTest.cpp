// The shipped catalogues hold no asset in a cycle: once nothing outside holds them, one release of
// unused assets frees every one of them, and a level's link to its villa area loads the area again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "game/core/GameTestFixture.h"
#include "level/LevelSetting.h"
#include "localization/LocalizatoinConfig.h"
#include "skins/SkinConfig.h"
#include "skins/SkinSetting.h"
#include "villa/RoomAreaConfig.h"
#include "villa/RoomItemConfig.h"
#include "villa/RoomSetting.h"
#include "villa/VisitorConfig.h"

namespace rv {
namespace {

class CatalogueReleaseTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Lets the tests load the shipped catalogues through the fixture's own engine.
        harness->engine().assets().AddFallbackRoot(RV_DEFAULT_ASSETS);
    }
    // Null links are skipped, since not every asset has each link. The name is copied next to the
    // weak pointer because it has to be printed after the asset may be gone.
    void Watch(const std::shared_ptr<engine::DataAsset>& asset) {
        if (asset) watched.push_back({asset->assetName(), asset});
    }
    // Watches each item with the assets it links to; a null item has no links to follow.
    void WatchItems(const std::vector<std::shared_ptr<RoomItemConfig>>& items) {
        for (const auto& item : items) {
            Watch(item);
            if (!item) continue;
            Watch(item->Title);
            Watch(item->UnlockLevel);
            Watch(item->UnlockRoomItem);
        }
    }

    // Holds the asset weakly, so that watching it does not keep it alive.
    struct Watched {
        std::string name;
        std::weak_ptr<engine::DataAsset> asset;
    };
    std::vector<Watched> watched;
};

// Collects the catalogues and what they link to, drops all strong references, releases once and
// expects each watched asset to be gone. A cycle of shared pointers would keep its members alive
// and fail here by name.
TEST_F(CatalogueReleaseTest, EveryCatalogueAssetIsFreedOnceNothingHoldsIt) {
    {
        const auto levels = LevelSetting::Instance();
        const auto rooms = RoomSetting::Instance();
        const auto skins = SkinSetting::Instance();
        Watch(levels);
        Watch(rooms);
        Watch(skins);
        for (const auto& level : levels->Levels()) {
            Watch(level);
            Watch(level->LevelSkin);
            Watch(level->UnlockAreaConfig.get());
        }
        // The braced list copies both lists and their strong references; the copies end with the
        // loop.
        for (const auto& list : {rooms->RoomAreas, rooms->DefaultAreas}) {
            for (const auto& area : list) {
                Watch(area);
                Watch(area->UnlockLevel);
                WatchItems(area->Items);
            }
        }
        for (const auto& list : {rooms->RandomConfigs, rooms->NormalConfigs, rooms->DefaultItems}) WatchItems(list);
        for (const auto& visitor : rooms->VisitorConfigs) {
            Watch(visitor);
            Watch(visitor->VisitorName);
            Watch(visitor->Dialog);
            Watch(visitor->UnlockLevel);
        }
        for (const auto& skin : skins->Skins) {
            Watch(skin);
            Watch(skin->Name);
        }
        // Guards against an empty success: with few or no assets loaded, the final loop would have
        // nothing to prove.
        ASSERT_GE(watched.size(), 100u);
        ASSERT_TRUE(log.Messages(engine::LogType::Error).empty()) << log.Messages(engine::LogType::Error).front();
    }
    // The block above has ended, so its local references to the three catalogues are gone. Inside
    // it, they would have kept everything loaded.
    harness->engine().assets().ReleaseUnused();
    for (const Watched& w : watched) EXPECT_TRUE(w.asset.expired()) << w.name << " is still loaded";
}

TEST_F(CatalogueReleaseTest, ALevelFindsItsVillaAreaAgainAfterTheAreaWasReleased) {
    // Indices count from 0, so 4 is Level_5. This pointer keeps the level itself loaded through
    // the release below.
    const auto level = LevelSetting::Instance()->GetLevelByIndex(4);
    ASSERT_EQ(level->assetName(), "Level/Level_5");
    // Only a weak pointer stays behind; the strong one from get() ends with this statement, so the
    // test does not hold the area either.
    std::weak_ptr<engine::DataAsset> first = level->UnlockAreaConfig.get();
    ASSERT_FALSE(first.expired());
    harness->engine().assets().ReleaseUnused();
    EXPECT_TRUE(first.expired()) << "the level does not hold its area";
    // Asking the same link again has to bring the area back after it was freed.
    const auto area = std::dynamic_pointer_cast<RoomAreaConfig>(level->UnlockAreaConfig.get());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Key(), "Kitchen");
    // Compares pointers: the reloaded area must link to the level object still held here, not to a
    // second copy of it.
    EXPECT_EQ(area->UnlockLevel, level) << "the area's unlock level is the level itself";
}

}  // namespace
}  // namespace rv
