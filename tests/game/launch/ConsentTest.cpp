/*
 * Exercises the consent check at start-up and the gate that waits for it. The start-up routine
 * asks the shell for a consent status until it gets a usable answer or runs out of tries, then
 * sets ApplicationScene::GetGDPRFinish. UIManager::GDPRWaitOpen holds a callback until that flag
 * is true and then runs it, with a warning if the player should have been asked. The static flag
 * is the link between the two, so the gate tests set it by hand and don't run the query.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ApplicationScene.h"
#include "core/GameData.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/launch/LaunchFixture.h"
#include "ui/UIManager.h"

namespace rv {
namespace {

using engine::LogType;

class ConsentTest : public launch_testing::LaunchFixture {};

// Status 2 marks a player who must be asked and 1 one who need not be; either ends the queries.
// Both 0 and 7 count as no answer and are asked again until the tries are used up.
TEST_F(ConsentTest, TheStartUpQueryAsksAtMostSevenTimes) {
    struct Case {
        const char* name;
        int first;  // the status at start
        int later;  // the status from frame `changeAt` on
        int changeAt;
        int queries;      // made in all
        int finishFrame;  // GetGDPRFinish becomes true (the banner starts)
        bool euUser;
    };
    // At 60 frames a second, seven queries at 0, 0, 0.5, 1.0, 1.5, 2.0 and 2.5 s, with a last wait
    // of half a second, end at frame 180.
    const Case cases[] = {
        {"consent needed at once", 2, 2, 0, 1, 0, true},
        {"consent given at once", 1, 1, 0, 1, 0, false},
        {"never initialised", 0, 0, 0, 7, 180, false},
        // Queries at 0, 0, 0.5, 1.0 and 1.5 s; the answer of 1.5 s is looked at after its wait.
        {"consent needed later", 0, 2, 70, 5, 120, true},
        {"consent given later", 0, 1, 70, 5, 120, false},
        {"an unknown answer is waited out", 7, 7, 0, 7, 180, false},
    };
    for (const Case& c : cases) {
        NewRun();
        RemoteConfigReady();
        shell->answers.consent = c.first;
        ASSERT_TRUE(StartUp()) << c.name;
        // Frame 0 means it was already done when start-up returned, and -1 that it hasn't happened
        // yet.
        int finished = ApplicationScene::GetGDPRFinish ? 0 : -1;
        int euStored = Stored("GDPR_EUUser") ? 0 : -1;
        // Running on to frame 300, well past the latest finish at 180, would expose a query made
        // after the end.
        while (FrameNow() < 300) {
            // The answer is switched before the step that runs frame `changeAt`, so that frame
            // already sees the new status.
            if (FrameNow() + 1 >= c.changeAt) shell->answers.consent = c.later;
            Step();
            if (finished < 0 && ApplicationScene::GetGDPRFinish) finished = FrameNow();
            if (euStored < 0 && Stored("GDPR_EUUser")) euStored = FrameNow();
        }
        EXPECT_EQ(shell->CallsNamed("GetGDPRAdsConsent").size(), static_cast<std::size_t>(c.queries))
            << c.name;
        EXPECT_EQ(finished, c.finishFrame) << c.name;
        const auto banner = harness->TraceEvents("native");
        std::vector<int> bannerFrames;
        for (const auto& e : banner) {
            if (e["call"] == "StartBanner") bannerFrames.push_back(e["frame"].get<int>());
        }
        // The ad manager starts the banner area at creation, the consent routine again when it ends.
        EXPECT_EQ(bannerFrames, (std::vector<int>{0, c.finishFrame})) << c.name;
        EXPECT_EQ(euStored, c.euUser ? c.finishFrame : -1) << c.name;
        EXPECT_EQ(GameData::GetGDPR_EUUser(), c.euUser ? 1 : 0) << c.name;
        EXPECT_EQ(log.Count(LogType::Log, "===========GDPR User====="), c.euUser ? 1 : 0) << c.name;
        log.Clear();
        // Removes the stored flag so that the next case doesn't find this one's result.
        engine::PlayerPrefs::DeleteKey("GDPR_EUUser");
    }
}

class ConsentGateTest : public launch_testing::LaunchFixture {
protected:
    // The base has to be set up before the root can be created. A failed assertion here keeps the
    // test body from running, so the tests use `manager` without a null check.
    void SetUp() override {
        LaunchFixture::SetUp();
        manager = CreateRoot();
        ASSERT_TRUE(manager);
    }
    UIManager* manager = nullptr;
};

TEST_F(ConsentGateTest, WaitsForTheStartUpQueryToFinish) {
    int ran = 0;
    // The callback must stay back for 30 frames with the flag unset and run in the first frame
    // after it is set.
    manager->StartCoroutine(manager->GDPRWaitOpen([&] { ++ran; }));
    Step(30);
    EXPECT_EQ(ran, 0);
    ApplicationScene::GetGDPRFinish = true;
    Step();
    EXPECT_EQ(ran, 1);
    Step(10);
    EXPECT_EQ(ran, 1) << "runs once";

    manager->StartCoroutine(manager->GDPRWaitOpen([&] { ++ran; }));
    // No step comes before this check: with the flag already true, the callback runs inside
    // StartCoroutine.
    EXPECT_EQ(ran, 2) << "a finished query lets it through at once";
    manager->StartCoroutine(manager->GDPRWaitOpen({}));  // no callback: nothing to run
    Step();
}

// The warning is due for an EU user who hasn't verified, or when analytics or ads consent is off,
// even for a verified player. The callback runs in each case, so the warning never blocks the
// game.
TEST_F(ConsentGateTest, PlayersWhoMustBeAskedGoOnWithAWarningAndStayUnasked) {
    struct Case {
        int euUser;
        bool verified;
        bool analytics;
        bool ads;
        bool warned;  // the consent window would open
    };
    const Case cases[] = {
        {0, false, true, true, false}, {1, true, true, true, false}, {1, false, true, true, true},
        {0, false, false, true, true}, {0, true, true, false, true}, {1, true, false, false, true},
    };
    ApplicationScene::GetGDPRFinish = true;
    for (const Case& c : cases) {
        // Verification is written only in cases that have it, so a value left from an earlier case
        // would spoil the check that the gate stores nothing.
        engine::PlayerPrefs::DeleteAll();
        GameData::SetGDPR_EUUser(c.euUser);
        if (c.verified) GameData::SetGDPR_Verify(true);
        GameData::SetGDPR_Analytics(c.analytics);
        GameData::SetGDPR_ADS(c.ads);
        log.Clear();
        int ran = 0;
        manager->StartCoroutine(manager->GDPRWaitOpen([&] { ++ran; }));
        const std::string what = "eu " + std::to_string(c.euUser) + ", verified " +
                                 std::to_string(c.verified) + ", analytics " + std::to_string(c.analytics) +
                                 ", ads " + std::to_string(c.ads);
        EXPECT_EQ(ran, 1) << what;
        EXPECT_EQ(log.Count(LogType::Warning, "the consent window is not available yet"), c.warned ? 1 : 0)
            << what;
        EXPECT_EQ(Stored("GDPR_Verify").has_value(), c.verified) << "the gate stores nothing; " << what;
        EXPECT_TRUE(OpenNames().empty()) << what;
    }
}

}  // namespace
}  // namespace rv
