/*
 * Checks how the villa's data goes to and from the single text under PlayerRoomData. The usual
 * path is to put a text in the store, let Create or Restart load it, then compare the manager's
 * answers or the text it writes back. Texts are compared byte for byte, so field order, spacing
 * and escapes are part of what is kept. A text that does not parse is moved to a backup key and
 * replaced by an empty villa, while a missing or empty one is simply a fresh start.
 */
#include <gtest/gtest.h>

#include "engine/storage/PlayerPrefs.h"
#include "game/rooms/RoomTestFixture.h"
#include "villa/RoomDataManager.h"

namespace rv {
namespace {

using engine::PlayerPrefs;
using ItemType = RoomItemConfig::ItemType;

// The text of an empty villa: both lists are present even when they have no entries. It is also
// what replaces a text that does not parse.
constexpr const char* kFresh = R"({"OwnItem":[],"List_Visitor":[]})";

class RoomDataStoreTest : public rooms_testing::RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        // Nothing here waits for a level, so locks play no part in these tests. Guest and Attic
        // give eight places, and Guest fills first.
        catalogue.Area("Hall", rooms_testing::kNoLevel, false)
            .Area("Guest", rooms_testing::kNoLevel, true)
            .Area("Attic", rooms_testing::kNoLevel, true)
            .Item("Sofa", ItemType::Normal)
            .Item("Rug", ItemType::Normal)
            .Item("OldChair", ItemType::Default);
        catalogue.Setting(
            {.areas = {"Hall", "Guest", "Attic"}, .normal = {"Sofa", "Rug"}, .defaults = {"OldChair"}});
    }
};

TEST_F(RoomDataStoreTest, CreationMakesTheInstanceAndLoads) {
    // Must be stored before Create, because the data is read while the component is being added.
    PlayerPrefs::SetString("PlayerRoomData",
                           R"({"OwnItem":["Rug"],"List_Visitor":[{"Key":"Ann","RoomKey":"Guest"}]})");
    RoomDataManager& m = Create();
    EXPECT_EQ(RoomDataManager::Instance(), &m);
    EXPECT_TRUE(m.CheckItemOwn("Rug"));
    EXPECT_TRUE(m.CheckVisitorOwn("Ann"));
    // Destroying the object takes the component with it, so m must not be used after this. The
    // instance has to be cleared at once and not on a later frame.
    harness->engine().world().DestroyImmediate(&m.gameObject());
    EXPECT_EQ(RoomDataManager::Instance(), nullptr);
}

TEST_F(RoomDataStoreTest, TheStoredTextAfterPurchasesAndVisitors) {
    RoomDataManager& m = Create();
    m.AddItem("Sofa");
    EXPECT_EQ(StoredText(), R"({"OwnItem":["Sofa"],"List_Visitor":[]})") << "written at once";
    m.AddItem("OldChair");
    EXPECT_EQ(m.AddVisitor("Ann"), "Guest");
    m.AddItem("沙发");
    EXPECT_EQ(m.AddVisitor("Bo \"B\" \\"), "Guest");
    EXPECT_EQ(StoredText(),
              R"({"OwnItem":["Sofa","OldChair","沙发"],)"
              R"("List_Visitor":[{"Key":"Ann","RoomKey":"Guest"},{"Key":"Bo \"B\" \\","RoomKey":"Guest"}]})");
    auto entry = Stored("PlayerRoomData");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type, engine::PreferenceStore::PrefType::String);
}

TEST_F(RoomDataStoreTest, StoredTextsComeBackByteForByte) {
    const char* texts[] = {
        kFresh,
        R"({"OwnItem":["Sofa","Gone","Rug"],"List_Visitor":[]})",
        R"({"OwnItem":[],"List_Visitor":[{"Key":"Cy","RoomKey":"Attic"},{"Key":"Ann","RoomKey":"Guest"}]})",
        // Keys no catalogue knows and rooms that no longer exist are kept.
        R"({"OwnItem":["旧椅子","a/b\n\u0001"],"List_Visitor":[{"Key":"Dee","RoomKey":"Demolished"}]})",
    };
    for (const char* text : texts) {
        ASSERT_TRUE(store().DeleteAll());
        PlayerPrefs::SetString("PlayerRoomData", text);
        RoomDataManager& m = Restart();
        // The key is removed after loading, so the text compared below can only come from what the
        // manager holds in memory and not from the text put there above.
        PlayerPrefs::DeleteKey("PlayerRoomData");
        m.Save();
        EXPECT_EQ(StoredText(), text);
        // A backup would mean that the text was taken for a broken one.
        EXPECT_FALSE(PlayerPrefs::HasKey("PlayerRoomData_Backup")) << text;
    }
}

TEST_F(RoomDataStoreTest, SaveAndLoadKeepTheOrderOfItemsAndVisitors) {
    RoomDataManager& m = Create();
    // Zebra and Apple are in no catalogue and are accepted all the same. The keys are out of
    // alphabetical order, so sorting anywhere on the way would show.
    for (const char* key : {"Rug", "Zebra", "Sofa", "Apple"}) m.AddItem(key);
    for (const char* key : {"Zoe", "Ann", "Max", "Bea", "Cy"}) m.AddVisitor(key);
    // Reopening the store before the restart means that the order has to survive in the stored
    // data, not in a live manager.
    ReopenStore();
    RoomDataManager& again = Restart();
    EXPECT_EQ(again.data().OwnItem(), (std::vector<std::string>{"Rug", "Zebra", "Sofa", "Apple"}));
    EXPECT_EQ(again.GetRoomVisitor("Guest"), (std::vector<std::string>{"Zoe", "Ann", "Max", "Bea"}));
    EXPECT_EQ(again.GetRoomVisitor("Attic"), (std::vector<std::string>{"Cy"}));
    ASSERT_EQ(again.data().List_Visitor().size(), 5u);
    EXPECT_EQ(again.data().List_Visitor()[4], (VisitorData{"Cy", "Attic"}));
}

TEST_F(RoomDataStoreTest, TextsWithMissingPartsReadAsDefaults) {
    struct Case {
        const char* stored;
        const char* saved;
    };
    // A missing or null list becomes an empty one and a missing room key an empty text. A field
    // the data does not know, such as Coins, is gone after the next save.
    const Case cases[] = {
        {"{}", kFresh},
        {R"({"OwnItem":null,"List_Visitor":null})", kFresh},
        {R"({"List_Visitor":[{"Key":"Ann"}]})",
         R"({"OwnItem":[],"List_Visitor":[{"Key":"Ann","RoomKey":""}]})"},
        {R"({"OwnItem":["Rug"],"Coins":12,"List_Visitor":[]})", R"({"OwnItem":["Rug"],"List_Visitor":[]})"},
        // Two records of one visitor: the later one wins, in the place of the first.
        {R"({"List_Visitor":[{"Key":"Ann","RoomKey":"Guest"},{"Key":"Bo","RoomKey":"Guest"},)"
         R"({"Key":"Ann","RoomKey":"Attic"}]})",
         R"({"OwnItem":[],"List_Visitor":[{"Key":"Ann","RoomKey":"Attic"},{"Key":"Bo","RoomKey":"Guest"}]})"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(store().DeleteAll());
        PlayerPrefs::SetString("PlayerRoomData", c.stored);
        // Clears the messages of the case before, so the error check at the end speaks for this
        // text alone.
        log.Clear();
        RoomDataManager& m = Restart();
        // Filling in defaults happens in memory. The stored text changes with the Save that
        // follows, not with the load.
        EXPECT_EQ(StoredText(), c.stored) << "loading writes nothing";
        m.Save();
        EXPECT_EQ(StoredText(), c.saved) << c.stored;
        EXPECT_TRUE(log.Messages(engine::LogType::Error).empty()) << c.stored;
    }
}

TEST_F(RoomDataStoreTest, NothingOrAnEmptyTextIsAFreshStart) {
    RoomDataManager& m = Create();
    EXPECT_TRUE(m.data().OwnItem().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerRoomData")) << "nothing to write";
    PlayerPrefs::SetString("PlayerRoomData", "");
    RoomDataManager& again = Restart();
    EXPECT_TRUE(again.data().List_Visitor().empty());
    EXPECT_EQ(StoredText(), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerRoomData_Backup"));
}

TEST_F(RoomDataStoreTest, ATextThatDoesNotParseIsKeptAsideAndTheVillaStartsAfresh) {
    // The first text is not JSON. The others are valid JSON with a wrong type at the root, in a
    // list or in a field. One wrong element rejects the whole text: with "Sofa" and 3 in the list,
    // Sofa is not kept either.
    const char* bad[] = {
        "{oops",
        "[]",
        "\"text\"",
        R"({"OwnItem":"Sofa"})",
        R"({"OwnItem":["Sofa",3]})",
        R"({"List_Visitor":{"Key":"Ann"}})",
        R"({"List_Visitor":["Ann"]})",
        R"({"List_Visitor":[{"Key":7,"RoomKey":"Guest"}]})",
        R"({"List_Visitor":[{"Key":"Ann","RoomKey":false}]})",
    };
    for (const char* text : bad) {
        // Also removes the backup of the previous round. If it stayed, this text would go to a
        // numbered backup key and the check below would read the old one.
        ASSERT_TRUE(store().DeleteAll());
        PlayerPrefs::SetString("PlayerRoomData", text);
        log.Clear();
        RoomDataManager& m = Restart();
        EXPECT_EQ(PlayerPrefs::GetString("PlayerRoomData_Backup", ""), text);
        // Unlike a load with missing parts, this one writes at once, so the next start does not
        // meet the broken text again.
        EXPECT_EQ(StoredText(), kFresh) << text;
        EXPECT_EQ(log.Count(engine::LogType::Error, "stored PlayerRoomData does not parse"), 1) << text;
        EXPECT_EQ(log.Count(engine::LogType::Error, "kept under PlayerRoomData_Backup"), 1) << text;
        m.AddItem("Sofa");
        EXPECT_TRUE(m.CheckItemOwn("Sofa")) << "the game goes on";
        EXPECT_EQ(m.AddVisitor("Ann"), "Guest");
    }
}

// A backup goes to the first free name: the plain key, then _2, then _3. A restart leaves the
// empty villa under the main key, so a new broken text is put there before the next one.
TEST_F(RoomDataStoreTest, ALaterBadTextDoesNotOverwriteAnEarlierBackup) {
    PlayerPrefs::SetString("PlayerRoomData", "first bad");
    Restart();
    PlayerPrefs::SetString("PlayerRoomData", "second bad");
    Restart();
    PlayerPrefs::SetString("PlayerRoomData", "third bad");
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("PlayerRoomData_Backup", ""), "first bad");
    EXPECT_EQ(PlayerPrefs::GetString("PlayerRoomData_Backup_2", ""), "second bad");
    EXPECT_EQ(PlayerPrefs::GetString("PlayerRoomData_Backup_3", ""), "third bad");
    EXPECT_EQ(StoredText(), kFresh);
}

TEST_F(RoomDataStoreTest, ClearingTheStoreLeavesThisRunAndEmptiesTheNext) {
    RoomDataManager& m = Create();
    m.AddItem("Sofa");
    m.AddVisitor("Ann");
    ASSERT_TRUE(store().DeleteAll());
    EXPECT_TRUE(m.CheckItemOwn("Sofa")) << "the data in memory is not touched";
    EXPECT_TRUE(m.CheckVisitorOwn("Ann"));
    // Asking the manager does not write its data back, so the store stays empty until the next
    // change or save.
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerRoomData"));
    RoomDataManager& next = Restart();
    EXPECT_FALSE(next.CheckItemOwn("Sofa"));
    EXPECT_FALSE(next.CheckVisitorOwn("Ann"));
}

}  // namespace
}  // namespace rv
