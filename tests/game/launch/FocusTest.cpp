/*
 * Checks what leaving and returning to the game does to its local reminders and its application
 * events. Losing focus clears the pending reminders and schedules new ones, and regaining it only
 * clears them. Pausing is a separate path that raises the background and foreground events and
 * leaves the reminders alone. The scripted shell records the calls, so each test clears the record
 * after start-up to see only what its own step caused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ApplicationScene.h"
#include "core/GameClock.h"
#include "game/launch/LaunchFixture.h"

namespace rv {
namespace {

using engine::LogType;

class FocusTest : public launch_testing::LaunchFixture {
protected:
    // The reminder calls to the shell, each as its name and arguments.
    std::vector<shell::ScriptedShell::Call> ReminderCalls() const {
        // Keeps the order of the calls and drops unrelated ones, so a test can compare the whole
        // list.
        std::vector<shell::ScriptedShell::Call> out;
        for (const auto& c : shell->calls()) {
            if (c.name == "ClearAllLocalNotifications" || c.name == "AddCommonLocalNotifications")
                out.push_back(c);
        }
        return out;
    }
};

// The language of the reminders follows the package kind: Chinese texts for the domestic package,
// English ones otherwise.
TEST_F(FocusTest, LosingFocusSchedulesTheThreeRemindersInTheGamesLanguage) {
    struct Case {
        bool domesticPackage;
        std::string channel;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {true,
         "TEST",
         {"🔥新的一天！新的冒险！", "💰发现新的藏宝图！快来手机宝藏啦！",
          "🛩一段新的故事等待你来探索！👽"}},
        {false,
         "DORVANE",
         {"🔥A new day! A new adventure!", "💰New treasure maps were found! Come and collect exhibits!",
          "🛩New stories are waiting for you!👽"}},
    };
    // Fixes the clock for the length of the test, because the log lines compared below contain the
    // local time.
    GameClock::ScopedSource clock([] { return GameClock::FromLocal({2024, 5, 1}, 13, 4, 5); });
    for (const Case& c : cases) {
        NewRun();
        shell->answers.domesticPackage = c.domesticPackage;
        shell->answers.channel = c.channel;
        ASSERT_TRUE(StartUp());
        shell->ClearCalls();
        log.Clear();

        Engine().SetFocus(false);
        using Call = shell::ScriptedShell::Call;
        // Clearing must come before adding, or the reminders just scheduled would be removed
        // again.
        EXPECT_EQ(ReminderCalls(), (std::vector<Call>{{"ClearAllLocalNotifications", {}},
                                                      {"AddCommonLocalNotifications", c.texts}}))
            << c.channel;
        EXPECT_EQ(log.Messages(LogType::Log),
                  (std::vector<std::string>{"ApplicationScene--------进入后台 2024-05-01 13:04:05"}));

        // Cleared again so the comparison after regaining focus doesn't include the calls and
        // messages from losing it.
        shell->ClearCalls();
        log.Clear();
        Engine().SetFocus(true);
        EXPECT_EQ(ReminderCalls(), (std::vector<Call>{{"ClearAllLocalNotifications", {}}})) << c.channel;
        EXPECT_EQ(log.Messages(LogType::Log),
                  (std::vector<std::string>{"ApplicationScene--------进入前台 2024-05-01 13:04:05"}));
    }
}

TEST_F(FocusTest, PauseAndResumeStillReachTheApplicationEvents) {
    ApplicationScene* app = StartUp();
    ASSERT_TRUE(app);
    std::vector<std::string> heard;
    app->onApplicationDidEnterBackground.Connect([&] { heard.push_back("background"); });
    app->onApplicationWillEnterForeground.Connect([&] { heard.push_back("foreground"); });
    shell->ClearCalls();
    Engine().SetPaused(true);
    Engine().SetPaused(false);
    // Each event is heard once, with the background first.
    EXPECT_EQ(heard, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_TRUE(ReminderCalls().empty()) << "pausing is not a focus change";
}

}  // namespace
}  // namespace rv
