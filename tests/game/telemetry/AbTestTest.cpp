/*
 * Checks how a device is put into a lettered test group, first as a plain calculation and then
 * through the calls a run makes. InstallInit leaves a stored mark, and LoginInit reads that mark
 * and the device id, then sets the letter in ABTYPE and the group number in confVersion. The
 * switches and results are static and outlive a test, so the fixture puts them back afterwards.
 */
#include "telemetry/AbTest.h"

#include <gtest/gtest.h>

#include "engine/storage/PlayerPrefs.h"
#include "game/core/GameTestFixture.h"

namespace rv {
namespace {

TEST(AbTestGroupTest, GroupsByDeviceNumberAndInstall) {
    struct Case {
        const char* what;
        long long u;
        bool newInstall, grouping;
        std::vector<float> probabilities;
        std::optional<int> group;
    };
    // The results fit a share taken from the last two decimal digits of the number: 150 gives
    // 0.50, still inside the first half, and 151 gives 0.51, in the second. A single value of one
    // or more is a group count instead, with its fraction dropped: for 3.5 and the number 8, 8 mod
    // 3 = 2. Older installs get the group after the last one.
    const std::vector<Case> cases = {
        {"single 1.0, new install", 0xabcdef, true, true, {1.0f}, 0},
        {"single 1.0, older install", 0xabcdef, false, true, {1.0f}, 1},
        {"single 3.0, new install", 7, true, true, {3.0f}, 1},
        {"single 3.5, new install", 8, true, true, {3.5f}, 2},
        {"single 3.0, older install", 7, false, true, {3.0f}, 3},
        {"halves, low share", 130, true, true, {0.5f, 0.5f}, 0},
        {"halves, share on the edge", 150, true, true, {0.5f, 0.5f}, 0},
        {"halves, high share", 151, true, true, {0.5f, 0.5f}, 1},
        {"short probabilities", 160, true, true, {0.2f, 0.3f}, std::nullopt},
        {"several, older install", 5, false, true, {0.2f, 0.3f, 0.5f}, 3},
        {"a single probability below one walks", 40, true, true, {0.5f}, 0},
        {"grouping off", 151, true, false, {0.5f, 0.5f}, 0},
        {"grouping off, older install", 151, false, false, {1.0f}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AbTest::GroupOf(c.u, c.newInstall, c.grouping, c.probabilities), c.group) << c.what;
    }
}

TEST(AbTestGroupTest, GroupLetters) {
    // Letters start over after "z", so 26 gives "a" again. A negative group gives "a" too and does
    // not count back from "z".
    const std::pair<int, const char*> cases[] = {{0, "a"}, {1, "b"}, {25, "z"}, {26, "a"}, {-1, "a"}};
    for (const auto& [group, letter] : cases) EXPECT_EQ(AbTest::GroupLetter(group), letter) << group;
}

class AbTestTest : public game_testing::GameFixture {
protected:
    void TearDown() override {
        AbTest::IsOpenABTest = false;
        AbTest::GroupNumProbability = {1.0f};
        AbTest::ABTYPE.clear();
        AbTest::confVersion.clear();
    }
};

TEST_F(AbTestTest, OffByDefault) {
    AbTest::InstallInit();
    AbTest::LoginInit();
    EXPECT_EQ(AbTest::ABTYPE, "");
    EXPECT_EQ(AbTest::confVersion, "");
    EXPECT_TRUE(store().Entries().empty());
    EXPECT_TRUE(shell->calls().empty());
}

TEST_F(AbTestTest, NewInstallsAreGroupAAndOlderOnesGroupB) {
    AbTest::IsOpenABTest = true;
    AbTest::InstallInit();
    EXPECT_EQ(Stored("A_BTEST1.0.0")->i, 1);
    AbTest::LoginInit();
    EXPECT_EQ(AbTest::ABTYPE, "a");
    EXPECT_EQ(AbTest::confVersion, "0");

    // An ABTYPE that is already set would make LoginInit keep it, so it is cleared to have the
    // group chosen again. Deleting the store removes the install mark, which turns this into an
    // older install.
    AbTest::ABTYPE.clear();
    ASSERT_TRUE(store().DeleteAll());
    AbTest::LoginInit();
    EXPECT_EQ(AbTest::ABTYPE, "b");
    EXPECT_EQ(AbTest::confVersion, "1");
}

TEST_F(AbTestTest, AssignsOncePerRun) {
    AbTest::IsOpenABTest = true;
    AbTest::LoginInit();
    ASSERT_EQ(AbTest::ABTYPE, "b");
    // The mark would now lead to "a" if the group were worked out again. The single device id
    // request below confirms that it was not.
    AbTest::InstallInit();
    AbTest::LoginInit();
    EXPECT_EQ(AbTest::ABTYPE, "b");
    EXPECT_EQ(shell->CallsNamed("GetDeviceUID").size(), 1u);
}

TEST_F(AbTestTest, ReviewBuildsAreNotGrouped) {
    AbTest::IsOpenABTest = true;
    shell->answers.auditPackage = true;
    EXPECT_FALSE(AbTest::IsGrouping());
    AbTest::LoginInit();
    // Without the install mark a grouped run would get "b" here, so "a" shows that grouping was
    // really off.
    EXPECT_EQ(AbTest::ABTYPE, "a");
    EXPECT_EQ(AbTest::confVersion, "0");
}

TEST_F(AbTestTest, TheDeviceIdDecidesAmongSeveralGroups) {
    AbTest::IsOpenABTest = true;
    AbTest::GroupNumProbability = {0.25f, 0.25f, 0.5f};
    AbTest::InstallInit();
    shell->answers.deviceUid = "ffff00000033";  // 0x000033 = 51: share 0.51
    // The share 0.51 is past the first two groups, which together reach 0.25 + 0.25 = 0.50, so it
    // falls in the third: number 2, letter "c".
    AbTest::LoginInit();
    EXPECT_EQ(AbTest::ABTYPE, "c");
    EXPECT_EQ(AbTest::confVersion, "2");
}

TEST_F(AbTestTest, ABadDeviceIdAssignsNoGroup) {
    AbTest::IsOpenABTest = true;
    shell->answers.deviceUid = "device-xyz";
    AbTest::LoginInit();
    EXPECT_EQ(AbTest::ABTYPE, "");
    EXPECT_EQ(log.Count(engine::LogType::Error, "no test group assigned"), 1);
}

}  // namespace
}  // namespace rv
