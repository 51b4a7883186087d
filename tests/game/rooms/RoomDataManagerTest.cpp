/*
 * Checks ownership in the villa, when catalogue entries open and which room a new visitor gets.
 * Both fixtures write a small catalogue into the asset folder; a test then usually adds the
 * manager with Create or Restart and moves the stored level index with SetLevelIndex. Locks follow
 * that index at the time IsLocked is called, so an entry loaded once changes its answer as the
 * index moves. An entry of level N opens when the index passes N, not when it reaches it. Results
 * are read from the manager's answers and from the exact text stored under PlayerRoomData.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/GameRandom.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/rooms/RoomTestFixture.h"
#include "villa/RoomDataManager.h"
#include "villa/RoomSetting.h"

namespace rv {
namespace {

using engine::PlayerPrefs;
using ItemType = RoomItemConfig::ItemType;
using rooms_testing::kNoLevel;

// Items: Sofa and Lamp (free), Shelf (level 3), Vase (needs Shelf), Rug (needs the default OldChair),
// Clock (level 5 and needs Sofa); pets Cat (free) and Dog (level 2); default item OldChair.
class RoomItemsTest : public rooms_testing::RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        catalogue.Item("Sofa", ItemType::Normal)
            .Item("Lamp", ItemType::Normal)
            .Item("Shelf", ItemType::Normal, 3)
            .Item("Vase", ItemType::Normal, kNoLevel, "Shelf")
            .Item("Rug", ItemType::Normal, kNoLevel, "OldChair")
            .Item("Clock", ItemType::Normal, 5, "Sofa")
            .Item("Cat", ItemType::Random)
            .Item("Dog", ItemType::Random, 2)
            .Item("OldChair", ItemType::Default);
        // The item files alone put nothing in a list. The own-all checks and the default-item
        // check depend on what this setting names.
        catalogue.Setting({.normal = {"Sofa", "Lamp", "Shelf", "Vase", "Rug", "Clock"},
                           .random = {"Cat", "Dog"},
                           .defaults = {"OldChair"}});
    }
    // Loads by path, so it also works for an entry no setting list names and without the manager
    // component.
    std::shared_ptr<RoomItemConfig> Item(const std::string& key) {
        return RoomItemConfig::Load(harness->engine().assets(), "Room/Item/" + key);
    }
};

TEST_F(RoomItemsTest, WithNothingStoredOnlyTheDefaultItemsAreOwned) {
    RoomDataManager& m = Create();
    // An unknown key and an empty key are answered with false, not with an error.
    for (const char* key : {"Sofa", "Lamp", "Cat", "Unknown", ""}) EXPECT_FALSE(m.CheckItemOwn(key)) << key;
    EXPECT_TRUE(m.CheckItemOwn("OldChair"));
    EXPECT_TRUE(RoomSetting::Instance()->CheckItemDefault("OldChair"));
    EXPECT_FALSE(RoomSetting::Instance()->CheckItemDefault("Sofa"));
    EXPECT_EQ(m.GetRandomVisitor(), "");
}

TEST_F(RoomItemsTest, AnItemIsStoredOnceAndADefaultItemIsStoredToo) {
    RoomDataManager& m = Create();
    m.AddItem("Lamp");
    m.AddItem("Sofa");
    // OldChair counts as owned from the start, yet it is still written. The duplicate check
    // therefore looks at the stored list and not at CheckItemOwn, which would already say true
    // here.
    m.AddItem("OldChair");
    EXPECT_EQ(StoredText(), R"({"OwnItem":["Lamp","Sofa","OldChair"],"List_Visitor":[]})");
    // A known key writes nothing: another writer's text stays.
    PlayerPrefs::SetString("PlayerRoomData", "marker");
    m.AddItem("Sofa");
    m.AddItem("OldChair");
    EXPECT_EQ(StoredText(), "marker");
    // A new key writes the whole list from memory, so the marker is replaced and the earlier three
    // items are back in the text.
    m.AddItem("Cat");
    EXPECT_EQ(StoredText(), R"({"OwnItem":["Lamp","Sofa","OldChair","Cat"],"List_Visitor":[]})");
}

TEST_F(RoomItemsTest, AddItemDoesNotLookAtLocks) {
    RoomDataManager& m = Create();
    // Guards the premise: no level index has been set, so level 3 is not cleared and the add below
    // meets a locked item.
    ASSERT_TRUE(Item("Shelf")->IsLocked());
    m.AddItem("Shelf");
    EXPECT_TRUE(m.CheckItemOwn("Shelf"));
    EXPECT_TRUE(Item("Shelf")->IsLocked()) << "owning does not clear the level lock";
}

TEST_F(RoomItemsTest, ItemLocksByLevelAndPrerequisite) {
    // The index is the next level to play, so level N is cleared when the index is greater than N.
    // Clock needs both conditions: at index 9 without Sofa it is locked, at 5 with Sofa it is
    // still locked because level 5 is only next, and at 6 with Sofa it opens.
    struct Case {
        const char* item;
        int levelIndex;
        std::vector<const char*> owned;
        bool locked;
    };
    const Case cases[] = {
        {"Sofa", 0, {}, false},        {"Shelf", 0, {}, true},
        {"Shelf", 3, {}, true},                                // level 3 not cleared yet
        {"Shelf", 4, {}, false},                               // level 3 cleared
        {"Vase", 4, {}, true},                                 // Shelf not owned
        {"Vase", 0, {"Shelf"}, false}, {"Rug", 0, {}, false},  // its prerequisite is a default item
        {"Clock", 9, {}, true},        {"Clock", 5, {"Sofa"}, true},
        {"Clock", 6, {"Sofa"}, false}, {"Dog", 2, {}, true},
        {"Dog", 3, {}, false},
    };
    for (const Case& c : cases) {
        // The order matters. Clearing the store also removes the level index, so the index is set
        // afterwards, and the restart comes last so that the new manager loads an empty store and
        // owns nothing from the case before.
        ASSERT_TRUE(store().DeleteAll());
        SetLevelIndex(c.levelIndex);
        RoomDataManager& m = Restart();
        for (const char* key : c.owned) m.AddItem(key);
        EXPECT_EQ(Item(c.item)->IsLocked(), c.locked) << c.item << " at level index " << c.levelIndex;
    }
}

TEST_F(RoomItemsTest, KeysAndIconsComeFromTheAssetName) {
    auto sofa = Item("Sofa");
    EXPECT_EQ(sofa->Key(), "Sofa");
    EXPECT_EQ(sofa->Icon(), "Texture/RoomIcon/Sofa");
    EXPECT_EQ(sofa->Type, ItemType::Normal);
    EXPECT_EQ(Item("Cat")->Type, ItemType::Random);
    EXPECT_EQ(Item("OldChair")->Type, ItemType::Default);
}

// A locked entry does not hold the answer back, so the same set of owned items can go from
// complete to incomplete when a level clear or a purchase opens something new.
TEST_F(RoomItemsTest, OwnAllCountsOnlyUnlockedEntries) {
    RoomDataManager& m = Create();
    auto setting = RoomSetting::Instance();
    // Asked before each add, so the answer is checked with no item owned and again with Sofa
    // alone.
    for (const char* key : {"Sofa", "Lamp"}) {
        EXPECT_FALSE(setting->CheckNormalItemOwnAll()) << key;
        m.AddItem(key);
    }
    EXPECT_FALSE(setting->CheckNormalItemOwnAll()) << "Rug is open through the default item";
    m.AddItem("Rug");
    EXPECT_TRUE(setting->CheckNormalItemOwnAll()) << "Shelf and Clock are locked by level, Vase by Shelf";
    SetLevelIndex(4);
    EXPECT_FALSE(setting->CheckNormalItemOwnAll()) << "level 3 cleared opens Shelf";
    m.AddItem("Shelf");
    EXPECT_FALSE(setting->CheckNormalItemOwnAll()) << "owning Shelf opens Vase";
    m.AddItem("Vase");
    // Clock is still missing, but it waits for level 5 and the index is 4, so it does not count
    // yet.
    EXPECT_TRUE(setting->CheckNormalItemOwnAll());

    SetLevelIndex(0);
    EXPECT_FALSE(setting->CheckRandomItemOwnAll());
    m.AddItem("Cat");
    EXPECT_TRUE(setting->CheckRandomItemOwnAll());
    // Index 3 means level 2 is cleared, which opens Dog. Cat alone was enough a moment ago and no
    // longer is.
    SetLevelIndex(3);
    EXPECT_FALSE(setting->CheckRandomItemOwnAll());
}

TEST_F(RoomItemsTest, WithoutTheComponentOnlyDefaultItemsCountAsOwned) {
    // No Create in this test. The prerequisite check must cope with a null instance: Rug opens
    // because OldChair is a default item, while Vase stays locked because nobody can own Shelf.
    ASSERT_EQ(RoomDataManager::Instance(), nullptr);
    EXPECT_FALSE(Item("Rug")->IsLocked());
    EXPECT_TRUE(Item("Vase")->IsLocked());
}

// Areas, in catalogue order: Hall (not a visitor room), Cellar (visitor room, level 9), Guest and
// Attic (visitor rooms, free), Loft (visitor room, level 4). Visitors Ann to Ivy are free, Old waits
// for level 2.
class RoomVisitorsTest : public rooms_testing::RoomFixture {
protected:
    // Nine names for the eight places open at the start, so the last one is there to be refused.
    // Tests index into this array, and the order decides who lands in which room.
    static constexpr const char* kVisitors[] = {"Ann", "Bo", "Cy", "Dee", "Eve", "Fay", "Gus", "Hal", "Ivy"};

    void SetUp() override {
        RoomFixture::SetUp();
        catalogue.Area("Hall", kNoLevel, false)
            .Area("Cellar", 9, true)
            .Area("Guest", kNoLevel, true)
            .Area("Attic", kNoLevel, true)
            .Area("Loft", 4, true);
        // Collects the keys in the order of the array, with Old at the end, so the setting lists
        // the visitors in that order.
        std::vector<std::string> visitors;
        for (const char* key : kVisitors) {
            catalogue.Visitor(key);
            visitors.push_back(key);
        }
        catalogue.Visitor("Old", 2);
        visitors.push_back("Old");
        catalogue.Setting({.areas = {"Hall", "Cellar", "Guest", "Attic", "Loft"}, .visitors = visitors});
    }
};

TEST_F(RoomVisitorsTest, RoomsFillInCatalogueOrderFourEach) {
    RoomDataManager& m = Create();
    // Two rooms of four places. Hall is not a visitor room, and Cellar and Loft are still locked,
    // which leaves Guest and Attic.
    EXPECT_EQ(m.VisitorCapacity(), 8);
    std::vector<std::string> rooms;
    for (int i = 0; i < 8; ++i) rooms.push_back(m.AddVisitor(kVisitors[i]));
    EXPECT_EQ(rooms, (std::vector<std::string>{"Guest", "Guest", "Guest", "Guest", "Attic", "Attic", "Attic",
                                               "Attic"}));
    EXPECT_TRUE(m.CheckVisitorFull());
    const std::string before = StoredText();
    EXPECT_EQ(m.AddVisitor("Ivy"), "") << "the ninth is refused";
    EXPECT_FALSE(m.CheckVisitorOwn("Ivy"));
    EXPECT_EQ(StoredText(), before) << "nothing stored";
    EXPECT_EQ(m.GetRoomVisitor("Guest"), (std::vector<std::string>{"Ann", "Bo", "Cy", "Dee"}));
    EXPECT_EQ(m.GetRoomVisitor("Attic"), (std::vector<std::string>{"Eve", "Fay", "Gus", "Hal"}));
    EXPECT_TRUE(m.GetRoomVisitor("Hall").empty());
}

TEST_F(RoomVisitorsTest, AVisitorAlreadyHereIsNotAddedAgain) {
    RoomDataManager& m = Create();
    EXPECT_EQ(m.AddVisitor("Ann"), "Guest");
    const std::string before = StoredText();
    // A visitor already here gets the same empty answer as a full villa. A caller that must tell
    // the two apart has to ask CheckVisitorOwn or CheckVisitorFull.
    EXPECT_EQ(m.AddVisitor("Ann"), "");
    EXPECT_EQ(StoredText(), before);
    EXPECT_EQ(m.data().List_Visitor().size(), 1u);
}

TEST_F(RoomVisitorsTest, ARoomUnlockedByALevelClearTakesTheNextVisitors) {
    RoomDataManager& m = Create();
    for (int i = 0; i < 8; ++i) m.AddVisitor(kVisitors[i]);
    ASSERT_TRUE(m.CheckVisitorFull());
    SetLevelIndex(4);
    EXPECT_TRUE(m.CheckVisitorFull()) << "level 4 not cleared yet";
    SetLevelIndex(5);
    // Index 5 clears level 4 and opens Loft: three rooms of four make 12 places, and 8 are taken.
    EXPECT_EQ(m.VisitorCapacity(), 12);
    EXPECT_FALSE(m.CheckVisitorFull());
    EXPECT_EQ(m.AddVisitor("Ivy"), "Loft");
    // Index 10 clears level 9 and opens Cellar. Loft still has three free places, but the search
    // starts again from the head of the catalogue and meets Cellar first.
    SetLevelIndex(10);
    EXPECT_EQ(m.AddVisitor("Old"), "Cellar") << "Cellar comes first in the catalogue";
}

TEST_F(RoomVisitorsTest, WithNoVisitorRoomOpenTheVillaIsFull) {
    // Replaces the setting from SetUp and must come before Create. Of these rooms Hall takes no
    // visitors and the other two are locked.
    catalogue.Setting({.areas = {"Hall", "Cellar", "Loft"}, .visitors = {"Ann"}});
    RoomDataManager& m = Create();
    EXPECT_EQ(m.VisitorCapacity(), 0);
    // With no places, zero visitors already fill the villa.
    EXPECT_TRUE(m.CheckVisitorFull());
    for (const char* key : kVisitors) EXPECT_EQ(m.AddVisitor(key), "") << key;
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerRoomData"));
    // CheckVisitorGet does not look at free places: Ann is unlocked and not here, and that is
    // enough.
    EXPECT_TRUE(m.CheckVisitorGet()) << "a visitor can still be had once a room opens";
}

TEST_F(RoomVisitorsTest, VisitorsInRoomsThatAreGoneStillCountAndAreKept) {
    // Pool is a room the catalogue does not have. Its three visitors use up places in the total
    // but none in Guest or Attic.
    PlayerPrefs::SetString("PlayerRoomData",
                           R"({"OwnItem":[],"List_Visitor":[{"Key":"Ann","RoomKey":"Pool"},)"
                           R"({"Key":"Bo","RoomKey":"Pool"},{"Key":"Cy","RoomKey":"Pool"}]})");
    RoomDataManager& m = Create();
    EXPECT_TRUE(m.CheckVisitorOwn("Ann"));
    for (const char* key : {"Dee", "Eve", "Fay", "Gus"}) EXPECT_EQ(m.AddVisitor(key), "Guest") << key;
    EXPECT_EQ(m.AddVisitor("Hal"), "Attic");
    // Three in Pool, four in Guest and one in Attic make 8 for a capacity of 8. Attic has three
    // free places, yet the total decides.
    EXPECT_TRUE(m.CheckVisitorFull()) << "8 visitors for 8 places";
    EXPECT_EQ(m.GetRoomVisitor("Pool"), (std::vector<std::string>{"Ann", "Bo", "Cy"}));
}

TEST_F(RoomVisitorsTest, AnAreaListedTwiceDoesNotPlaceAVisitorNowhere) {
    catalogue.Setting({.areas = {"Guest", "Guest"}, .visitors = {"Ann"}});
    RoomDataManager& m = Create();
    for (int i = 0; i < 4; ++i) ASSERT_EQ(m.AddVisitor(kVisitors[i]), "Guest");
    // The two entries give a capacity of 8, but both share the key Guest and so the same four
    // places. Not full and no free place can therefore be true together, and AddVisitor must then
    // store nothing and log an error.
    ASSERT_FALSE(m.CheckVisitorFull()) << "the capacity counts the area twice";
    const std::string before = StoredText();
    EXPECT_EQ(m.AddVisitor("Eve"), "");
    EXPECT_EQ(StoredText(), before);
    EXPECT_EQ(log.Count(engine::LogType::Error, "no visitor room has a free place for Eve"), 1);
}

TEST_F(RoomVisitorsTest, CheckVisitorGetLooksForAnOpenVisitorNotHereYet) {
    catalogue.Setting({.areas = {"Guest"}, .visitors = {"Ann", "Old", "Bo"}});
    RoomDataManager& m = Create();
    for (const char* key : {"Ann", "Bo"}) {
        EXPECT_TRUE(m.CheckVisitorGet()) << key;
        m.AddVisitor(key);
    }
    EXPECT_FALSE(m.CheckVisitorGet()) << "Old waits for level 2";
    // Clears level 2, so Old becomes a visitor that can still be had.
    SetLevelIndex(3);
    EXPECT_TRUE(m.CheckVisitorGet());
    m.AddVisitor("Old");
    EXPECT_FALSE(m.CheckVisitorGet());
}

TEST_F(RoomVisitorsTest, ARandomVisitorIsDrawnUniformlyAmongThoseHere) {
    RoomDataManager& m = Create();
    for (int i = 0; i < 5; ++i) m.AddVisitor(kVisitors[i]);
    // Starts outside the range of valid positions, so a draw that never reaches the source is
    // noticed.
    std::int64_t drawnLo = -1;
    std::int64_t drawnHi = -1;
    for (int pick = 0; pick < 5; ++pick) {
        // Replaces the random source for one round and notes the bounds it is asked for. Both ends
        // are included: five visitors must ask for 0 to 4, and returning lo + pick must give the
        // visitor at that place in order of arrival.
        GameRandom::ScopedSource source([&](std::int64_t lo, std::int64_t hi) {
            drawnLo = lo;
            drawnHi = hi;
            return lo + pick;
        });
        EXPECT_EQ(m.GetRandomVisitor(), kVisitors[pick]);
        EXPECT_EQ(drawnLo, 0);
        EXPECT_EQ(drawnHi, 4);
    }
}

TEST_F(RoomVisitorsTest, AreasAndVisitorsLockUntilTheirLevelIsCleared) {
    auto& db = harness->engine().assets();
    auto loft = RoomAreaConfig::Load(db, "Room/Area/Loft");
    auto hall = RoomAreaConfig::Load(db, "Room/Area/Hall");
    auto old = VisitorConfig::Load(db, "Room/Guest/Old");
    auto ann = VisitorConfig::Load(db, "Room/Guest/Ann");
    struct Case {
        int levelIndex;
        bool loftLocked;
        bool oldLocked;
    };
    // Loft has level 4 and Old has level 2. At index 2 both are locked, at 3 Old opens, at 4 Loft
    // is still locked, and at 5 both are open.
    const Case cases[] = {
        {0, true, true}, {2, true, true}, {3, true, false}, {4, true, false}, {5, false, false}};
    for (const Case& c : cases) {
        SetLevelIndex(c.levelIndex);
        EXPECT_EQ(loft->IsLocked(), c.loftLocked) << c.levelIndex;
        EXPECT_EQ(old->IsLocked(), c.oldLocked) << c.levelIndex;
        EXPECT_FALSE(hall->IsLocked());
        EXPECT_FALSE(ann->IsLocked());
    }
    EXPECT_EQ(old->Key(), "Old");
    EXPECT_EQ(old->Icon(), "Texture/VisitorIcon/Old");
    // The visitor files written by the catalogue have no such field, so this is the value of the
    // type itself.
    EXPECT_TRUE(old->IsVideo) << "video by default";
    EXPECT_EQ(loft->Key(), "Loft");
}

// One level unlocks an area, an item and a visitor together; level 0 unlocks at stored index 1.
TEST_F(RoomItemsTest, ALevelClearUnlocksEveryEntryOfThatLevelAtOnce) {
    // These entries are in no setting list, which is enough here because locks belong to the
    // entry. Level 0 is a real level and differs from kNoLevel: Porch starts locked.
    catalogue.Area("Porch", 0, true)
        .Area("Shed", 6, true)
        .Item("Bench", ItemType::Normal, 6)
        .Visitor("Kim", 6);
    auto& db = harness->engine().assets();
    auto porch = RoomAreaConfig::Load(db, "Room/Area/Porch");
    auto shed = RoomAreaConfig::Load(db, "Room/Area/Shed");
    auto bench = Item("Bench");
    auto kim = VisitorConfig::Load(db, "Room/Guest/Kim");
    EXPECT_TRUE(porch->IsLocked()) << "level 0 not cleared";
    SetLevelIndex(1);
    EXPECT_FALSE(porch->IsLocked());
    SetLevelIndex(6);
    EXPECT_TRUE(shed->IsLocked());
    EXPECT_TRUE(bench->IsLocked());
    EXPECT_TRUE(kim->IsLocked());
    SetLevelIndex(7);
    EXPECT_FALSE(shed->IsLocked());
    EXPECT_FALSE(bench->IsLocked());
    EXPECT_FALSE(kim->IsLocked());
}

}  // namespace
}  // namespace rv
