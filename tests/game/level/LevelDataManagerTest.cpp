/*
 * Checks LevelDataManager through its getters and through the text it keeps in PlayerPrefs under
 * "LevelData". The component loads when it is created, so a test that needs stored text puts it
 * there before Create or Restart. Many tests then change the counts and compare the saved text as
 * a whole, which makes member order, record order and written-out defaults part of the contract.
 * Other tests put a text in by hand to see how loading treats duplicates, missing members and text
 * that does not parse.
 */
#include "level/LevelDataManager.h"

#include <gtest/gtest.h>

#include "core/GameData.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/GameTestFixture.h"

namespace rv {
namespace {

using engine::PlayerPrefs;

// What a restart writes after rejecting a text. Both lists are present though empty, and the
// comparison is exact, so spacing counts as well.
constexpr const char* kFresh = R"({"List_Data":[],"List_BonusLevel":[]})";

class LevelDataManagerTest : public game_testing::GameFixture {
protected:
    // The component as start-up adds it: created, and so loaded.
    LevelDataManager& Create() {
        engine::Object* app = harness->engine().world().CreateObject("ApplicationScene");
        return *app->AddComponent<LevelDataManager>();
    }
    // A restart: a new run on the same store.
    LevelDataManager& Restart() {
        Start();
        return Create();
    }
    std::string StoredText() { return PlayerPrefs::GetString("LevelData", "<none>"); }
};

TEST_F(LevelDataManagerTest, CreationMakesTheInstanceAndLoads) {
    PlayerPrefs::SetString("LevelData",
                           R"({"List_Data":[{"Key":2,"TotalTimes":5}],"List_BonusLevel":["B"]})");
    LevelDataManager& m = Create();
    EXPECT_EQ(LevelDataManager::Instance(), &m);
    EXPECT_EQ(m.GetTotalTimes(2), 5);
    EXPECT_TRUE(m.GetBonusLevelPlayed("B"));
    // Destroys the whole object, and the instance pointer has to be null straight after, with no
    // frame stepped in between.
    harness->engine().world().DestroyImmediate(&m.gameObject());
    EXPECT_EQ(LevelDataManager::Instance(), nullptr);
}

TEST_F(LevelDataManagerTest, CountsFreezeAtTheFirstClear) {
    LevelDataManager& m = Create();
    for (int i = 0; i < 3; ++i) m.AddPlayTimes(7);
    m.AddReviveTimes(7);
    m.AddHintTimes(7);
    m.AddHintTimes(7);
    // The counter already stands at 3 here, but the getter answers 0 until the level is marked
    // clear.
    EXPECT_EQ(m.GetFirstClearTimes(7), 0) << "not cleared yet";
    EXPECT_EQ(m.GetTotalTimes(7), 3);
    // From here the first-clear counters are frozen. The fourth play raises only TotalTimes, to 4,
    // while plays stay at 3, revives at 1 and hints at 2.
    m.SetLevelClear(7);
    m.AddPlayTimes(7);
    m.AddReviveTimes(7);
    m.AddHintTimes(7);
    EXPECT_EQ(m.GetTotalTimes(7), 4);
    EXPECT_EQ(m.GetFirstClearTimes(7), 3);
    EXPECT_EQ(m.GetFirstClearReviveTimes(7), 1);
    EXPECT_EQ(m.GetFirstClearHintTimes(7), 2);
    EXPECT_EQ(StoredText(),
              R"({"List_Data":[{"Key":7,"TotalTimes":4,"FirstClearTimes":3,"FirstClearReviveTimes":1,)"
              R"("FirstClearHintTimes":2,"IsClear":true}],"List_BonusLevel":[]})");
}

TEST_F(LevelDataManagerTest, StoredTextAfterSomeOperations) {
    LevelDataManager& m = Create();
    m.AddPlayTimes(12);
    m.AddPlayTimes(3);
    m.AddHintTimes(12);
    m.AddBonusLevelPlayed("Level/Bonus0");
    m.AddBonusLevelPlayed("关卡");
    // A repeat of the first bonus level: the stored list still holds it once, in its first place.
    m.AddBonusLevelPlayed("Level/Bonus0");
    m.SetLevelClear(3);
    // Records keep the order in which they were first played, so 12 stands before 3; they are not
    // sorted by key.
    EXPECT_EQ(
        StoredText(),
        R"({"List_Data":[)"
        R"({"Key":12,"TotalTimes":1,"FirstClearTimes":1,)"
        R"("FirstClearReviveTimes":0,"FirstClearHintTimes":1,"IsClear":false},)"
        R"({"Key":3,"TotalTimes":1,"FirstClearTimes":1,)"
        R"("FirstClearReviveTimes":0,"FirstClearHintTimes":0,"IsClear":true}],)"
        R"("List_BonusLevel":["Level/Bonus0","关卡"]})");
    // Comes before Restart so that the new manager loads from the reopened store.
    ReopenStore();
    LevelDataManager& again = Restart();
    EXPECT_EQ(again.GetFirstClearTimes(3), 1) << "the clear survives a restart";
    EXPECT_EQ(again.GetTotalTimes(12), 1);
    EXPECT_TRUE(again.GetBonusLevelPlayed("关卡"));
    EXPECT_FALSE(again.GetBonusLevelPlayed("Level/Bonus1"));
}

TEST_F(LevelDataManagerTest, PlayedButNeverClearedGivesNoFirstClearCounts) {
    LevelDataManager& m = Create();
    m.AddPlayTimes(1);
    m.AddReviveTimes(1);
    EXPECT_EQ(m.GetTotalTimes(1), 1);
    EXPECT_EQ(m.GetFirstClearTimes(1), 0);
    EXPECT_EQ(m.GetFirstClearReviveTimes(1), 0);
    // A level that was never played has no record, and asking for it reads as 0.
    EXPECT_EQ(m.GetTotalTimes(99), 0);
}

TEST_F(LevelDataManagerTest, ClearingALevelWithoutARecordChangesNothing) {
    LevelDataManager& m = Create();
    m.SetLevelClear(4);
    // No record for level 4 means nothing to mark, and nothing is saved either: the key is still
    // absent.
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelData"));
    m.AddPlayTimes(4);
    EXPECT_EQ(m.GetFirstClearTimes(4), 0) << "the earlier clear was not kept";
}

TEST_F(LevelDataManagerTest, AddsThatChangeNothingSaveNothing) {
    LevelDataManager& m = Create();
    m.AddPlayTimes(5);
    m.SetLevelClear(5);
    m.AddBonusLevelPlayed("B");
    // Another writer's text stays as long as nothing here saves.
    PlayerPrefs::SetString("LevelData", "marker");
    // Level 5 is clear, so hints and revives no longer count, "B" is already listed and the clear
    // flag is already set. None of the four calls changes the data, so none may save.
    m.AddHintTimes(5);
    m.AddReviveTimes(5);
    m.AddBonusLevelPlayed("B");
    m.SetLevelClear(5);
    EXPECT_EQ(StoredText(), "marker");
    // A play raises TotalTimes even on a cleared level, so this call saves and replaces the
    // marker.
    m.AddPlayTimes(5);
    EXPECT_NE(StoredText(), "marker");
}

TEST_F(LevelDataManagerTest, ALaterRecordOfTheSameKeyReplacesTheEarlier) {
    PlayerPrefs::SetString("LevelData", R"({"List_Data":[{"Key":1,"TotalTimes":1},{"Key":2,"TotalTimes":2},)"
                                        R"({"Key":1,"TotalTimes":9,"FirstClearTimes":4,"IsClear":true}]})");
    LevelDataManager& m = Create();
    EXPECT_EQ(m.GetTotalTimes(1), 9);
    EXPECT_EQ(m.GetFirstClearTimes(1), 4);
    // Three stored records become two. The later record of key 1 wins with 9 and 4 but stands
    // where the earlier one stood, before key 2.
    ASSERT_EQ(m.data().List_Data().size(), 2u);
    // Makes the manager save, which shows the merged list. Key 2 goes from 2 to 3 plays, and its
    // missing first-clear counter goes from 0 to 1.
    m.AddPlayTimes(2);
    EXPECT_EQ(
        StoredText(),
        R"({"List_Data":[)"
        R"({"Key":1,"TotalTimes":9,"FirstClearTimes":4,)"
        R"("FirstClearReviveTimes":0,"FirstClearHintTimes":0,"IsClear":true},)"
        R"({"Key":2,"TotalTimes":3,"FirstClearTimes":1,)"
        R"("FirstClearReviveTimes":0,"FirstClearHintTimes":0,"IsClear":false}],)"
        R"("List_BonusLevel":[]})");
}

TEST_F(LevelDataManagerTest, ATextThatDoesNotParseIsKeptAsideAndTheStatisticsStartAfresh) {
    // In turn: broken syntax, an array as the root, a number for the list, a string for the key, a
    // number for the flag, a count above the 32-bit maximum of 2147483647, and a number among the
    // bonus names.
    const char* bad[] = {
        "{oops",
        "[]",
        R"({"List_Data":5})",
        R"({"List_Data":[{"Key":"7"}]})",
        R"({"List_Data":[{"Key":7,"IsClear":1}]})",
        R"({"List_Data":[{"Key":7,"TotalTimes":3000000000}]})",
        R"({"List_BonusLevel":[3]})",
    };
    for (const char* text : bad) {
        // Removes the backup of the previous round; with it still there, this text would be kept
        // under another name.
        ASSERT_TRUE(store().DeleteAll());
        PlayerPrefs::SetString("LevelData", text);
        // Drops the messages of earlier rounds, so the count of 1 below belongs to this text
        // alone.
        log.Clear();
        LevelDataManager& m = Restart();
        EXPECT_EQ(PlayerPrefs::GetString("LevelData_Backup", ""), text);
        // The empty statistics are saved during loading, before any play is counted.
        EXPECT_EQ(StoredText(), kFresh) << text;
        EXPECT_EQ(log.Count(engine::LogType::Error, "kept under LevelData_Backup"), 1) << text;
        m.AddPlayTimes(1);
        EXPECT_EQ(m.GetTotalTimes(1), 1) << "the game goes on";
    }
}

TEST_F(LevelDataManagerTest, ALaterBadTextDoesNotOverwriteAnEarlierBackup) {
    PlayerPrefs::SetString("LevelData", "first bad");
    Restart();
    // Replaces the fresh text that the first restart stored, so the second restart meets a bad
    // text again.
    PlayerPrefs::SetString("LevelData", "second bad");
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("LevelData_Backup", ""), "first bad");
    EXPECT_EQ(PlayerPrefs::GetString("LevelData_Backup_2", ""), "second bad");
    EXPECT_EQ(StoredText(), kFresh);
}

TEST_F(LevelDataManagerTest, MissingMembersReadAsDefaults) {
    PlayerPrefs::SetString("LevelData", R"({"List_Data":[{"Key":8}]})");
    LevelDataManager& m = Create();
    // Missing counters and a missing bonus list are not a parse failure, so nothing is put aside.
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelData_Backup"));
    EXPECT_EQ(m.GetTotalTimes(8), 0);
    m.SetLevelClear(8);
    // The level is clear now, so this 0 is the stored counter itself and not the answer for an
    // uncleared level.
    EXPECT_EQ(m.GetFirstClearTimes(8), 0);
    EXPECT_EQ(StoredText(),
              R"({"List_Data":[{"Key":8,"TotalTimes":0,"FirstClearTimes":0,"FirstClearReviveTimes":0,)"
              R"("FirstClearHintTimes":0,"IsClear":true}],"List_BonusLevel":[]})");
}

}  // namespace
}  // namespace rv
