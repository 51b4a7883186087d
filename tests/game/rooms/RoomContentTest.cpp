/*
 * Checks the shipped room catalogue as data: its keys, texts, icons, prices and unlock levels, and
 * whether a player can work through it during the first chapter. The fixture fills in missing
 * level files, adds the shipped assets behind them and loads the RoomSetting that the tests share.
 * The first two tests read the lists as they stand. The last one moves the saved level index
 * forward and buys through a RoomDataManager, so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "game/rooms/RoomTestFixture.h"
#include "level/LevelSetting.h"
#include "villa/RoomDataManager.h"
#include "villa/RoomSetting.h"

namespace rv {
namespace {

using ItemType = RoomItemConfig::ItemType;

// Level indices run from 0 to 14 within the chapter; an index of 15 means that all its levels are
// done.
constexpr int kChapterLevels = 15;

// The shipped villa over the first chapter. Levels of the chapter that are not shipped yet are
// written by the test in front of the shipped assets.
class RoomContentTest : public game_testing::GameFixture {
protected:
    // The order matters. Level files are written and the shipped folder is added before the
    // setting loads, since its entries refer to levels. The log is cleared just before loading, so
    // that errors found later come from the catalogue.
    void SetUp() override {
        GameFixture::SetUp();
        for (int n = 1; n <= kChapterLevels; ++n) {
            const std::string name = "Level/Level_" + std::to_string(n) + ".asset.json";
            if (std::filesystem::exists(std::filesystem::path(RV_DEFAULT_ASSETS) / name)) continue;
            // File names count from 1 and indices from 0: Level_3 gets Index 2.
            assets.Write(name, R"({"type": "LevelConfig", "Index": )" + std::to_string(n - 1) + "}");
        }
        harness->engine().assets().AddFallbackRoot(RV_DEFAULT_ASSETS);
        log.Clear();
        setting = RoomSetting::Instance();
    }
    // Looks for the file on disk without loading it, so a missing picture is found even if nothing
    // draws it.
    static bool Shipped(const std::string& assetName, const char* extension) {
        return std::filesystem::exists(std::filesystem::path(RV_DEFAULT_ASSETS) / (assetName + extension));
    }
    static void SetLevelIndex(int index) { engine::PlayerPrefs::SetInt("LevelIndex", index); }
    // The assertion leaves only this helper when the text is missing; the calling test carries on
    // with its next check.
    static void ExpectText(const std::shared_ptr<LocalizatoinConfig>& text, const std::string& what) {
        ASSERT_NE(text, nullptr) << what;
        EXPECT_FALSE(text->English.empty()) << what;
        EXPECT_FALSE(text->Chinese.empty()) << what;
    }
    // An entry without an unlock level is accepted as it is. Otherwise the file name must match
    // the index, so Index 4 has to come from Level/Level_5, and the level must belong to the
    // chapter.
    static void ExpectUnlockLevel(const std::shared_ptr<LevelConfig>& level, const std::string& what) {
        if (!level) return;
        EXPECT_EQ(level->assetName(), "Level/Level_" + std::to_string(level->Index + 1)) << what;
        EXPECT_LT(level->Index, kChapterLevels) << what;
    }

    std::shared_ptr<RoomSetting> setting;
};

TEST_F(RoomContentTest, TheCatalogueLoadsCleanlyWithUniqueKeys) {
    // Stops if another asset was loaded, as the remaining checks would then judge the wrong data.
    ASSERT_EQ(setting->assetName(), "Room Setting");
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty()) << log.Messages(engine::LogType::Error).front();
    EXPECT_GE(setting->RoomAreas.size(), 3u);
    EXPECT_LE(setting->RoomAreas.size(), 4u);

    std::set<std::string> areaKeys;
    std::set<std::string> itemKeys;
    // Held by pointer, so an item that stands both in an area and in a list counts once. The key
    // check further down then fails only for two separate items that share a key.
    std::set<const RoomItemConfig*> items;
    for (const auto& area : setting->RoomAreas) {
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(areaKeys.insert(area->Key()).second) << area->Key();
        ExpectUnlockLevel(area->UnlockLevel, area->Key());
        EXPECT_GE(area->Items.size(), 4u) << area->Key();
        EXPECT_LE(area->Items.size(), 6u) << area->Key();
        for (const auto& item : area->Items) {
            ASSERT_NE(item, nullptr) << area->Key();
            items.insert(item.get());
            // Visitor furniture and visitor rooms must go together, in both directions.
            if (area->IsVisitorRoom) {
                EXPECT_EQ(item->Type, ItemType::Visitor) << item->Key();
            } else {
                EXPECT_NE(item->Type, ItemType::Visitor) << item->Key();
            }
        }
        if (area->IsVisitorRoom) {
            EXPECT_EQ(area->Items.size(), static_cast<std::size_t>(RoomDataManager::kRoomVisitorCapacity))
                << "one piece of furniture a tenant in " << area->Key();
        }
    }
    // Adds the items of the three lists to those of the areas, so the checks below cover each item
    // once.
    for (const auto& list : {setting->NormalConfigs, setting->RandomConfigs, setting->DefaultItems}) {
        for (const auto& item : list) {
            ASSERT_NE(item, nullptr);
            items.insert(item.get());
        }
    }
    for (const RoomItemConfig* item : items) {
        EXPECT_TRUE(itemKeys.insert(item->Key()).second) << "two items named " << item->Key();
        EXPECT_TRUE(Shipped(item->Icon(), ".svg")) << item->Icon();
        ExpectText(item->Title, item->Key());
        ExpectUnlockLevel(item->UnlockLevel, item->Key());
        // A price of 0 passes here; the items in the normal and random lists are held to more than
        // 0 in the next test.
        EXPECT_GE(item->Price, 0) << item->Key();
    }
    std::set<std::string> visitorKeys;
    for (const auto& visitor : setting->VisitorConfigs) {
        ASSERT_NE(visitor, nullptr);
        EXPECT_TRUE(visitorKeys.insert(visitor->Key()).second) << visitor->Key();
        EXPECT_TRUE(Shipped(visitor->Icon(), ".svg")) << visitor->Icon();
        ExpectText(visitor->VisitorName, visitor->Key());
        ExpectText(visitor->Dialog, visitor->Key());
        // Both languages need the placeholder, or the inserted text would be lost in one of them.
        EXPECT_NE(visitor->Dialog->English.find("{0}"), std::string::npos) << visitor->Key();
        EXPECT_NE(visitor->Dialog->Chinese.find("{0}"), std::string::npos) << visitor->Key();
        EXPECT_GT(visitor->Price, 0) << visitor->Key();
        ExpectUnlockLevel(visitor->UnlockLevel, visitor->Key());
    }
    EXPECT_GE(visitorKeys.size(), 3u);
    EXPECT_LE(visitorKeys.size(), 4u);
}

TEST_F(RoomContentTest, EachListHoldsItsKindOfEntry) {
    // The loops below would pass without checking anything if these lists were empty.
    ASSERT_FALSE(setting->NormalConfigs.empty());
    ASSERT_FALSE(setting->RandomConfigs.empty());
    for (const auto& item : setting->NormalConfigs) {
        EXPECT_EQ(item->Type, ItemType::Normal) << item->Key();
        EXPECT_GT(item->Price, 0) << item->Key();
    }
    for (const auto& pet : setting->RandomConfigs) {
        EXPECT_EQ(pet->Type, ItemType::Random) << pet->Key();
        EXPECT_GT(pet->Price, 0) << pet->Key();
    }
    for (const auto& item : setting->DefaultItems) EXPECT_EQ(item->Type, ItemType::Default) << item->Key();
    // The first opening of the visitor window gives its free visitor away, so it needs one.
    bool freeFirst = false;
    for (const auto& visitor : setting->VisitorFirstConfigs) {
        ASSERT_NE(visitor, nullptr);
        freeFirst = freeFirst || !visitor->IsVideo;
        bool listed = false;
        // Compares pointers, so the first visitors must be the same loaded objects as those in the
        // main list, not copies with equal contents.
        for (const auto& v : setting->VisitorConfigs) listed = listed || v == visitor;
        EXPECT_TRUE(listed) << visitor->Key();
    }
    EXPECT_TRUE(freeFirst);
}

TEST_F(RoomContentTest, TheChapterOpensTheVillaStepByStep) {
    // Something to buy and a pet to win from the start; a visitor room by the middle of the chapter.
    SetLevelIndex(0);
    EXPECT_FALSE(setting->CheckNormalItemOwnAll());
    EXPECT_FALSE(setting->CheckRandomItemOwnAll());
    // 15 / 2 + 1 is 8 in whole numbers, just past the middle of the chapter.
    SetLevelIndex(kChapterLevels / 2 + 1);
    // Made after the index is set. The world's object holds the component, so the test keeps only
    // a reference.
    RoomDataManager& m = *harness->engine().world().CreateObject("App")->AddComponent<RoomDataManager>();
    EXPECT_GT(m.VisitorCapacity(), 0);
    EXPECT_TRUE(m.CheckVisitorGet());
    // Some entries are still locked before the chapter's end and none after it.
    SetLevelIndex(kChapterLevels - 1);
    // Each locked entry adds 1, as true converts to 1.
    int locked = 0;
    for (const auto& area : setting->RoomAreas) locked += area->IsLocked();
    for (const auto& item : setting->RandomConfigs) locked += item->IsLocked();
    for (const auto& visitor : setting->VisitorConfigs) locked += visitor->IsLocked();
    EXPECT_GT(locked, 0);
    // One past the chapter's last index, so whatever a level of the chapter unlocks must now be
    // open.
    SetLevelIndex(kChapterLevels);
    for (const auto& area : setting->RoomAreas) EXPECT_FALSE(area->IsLocked()) << area->Key();
    for (const auto& visitor : setting->VisitorConfigs) EXPECT_FALSE(visitor->IsLocked()) << visitor->Key();
    // Buying everything in catalogue order never meets an item that stays locked.
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass picks up an item that was locked when first met and was opened by a
        // later purchase. Two passes have a limit: if A needed B and B needed C, listed in that
        // order, A would still be missing after the second.
        for (const auto& item : setting->NormalConfigs) {
            if (!item->IsLocked()) m.AddItem(item->Key());
        }
    }
    EXPECT_TRUE(setting->CheckNormalItemOwnAll());
    // Asks the manager about each item by key, so a failure names the missing one, which the
    // single answer above does not.
    for (const auto& item : setting->NormalConfigs) EXPECT_TRUE(m.CheckItemOwn(item->Key())) << item->Key();
    for (const auto& visitor : setting->VisitorConfigs) EXPECT_NE(m.AddVisitor(visitor->Key()), "");
}

}  // namespace
}  // namespace rv
