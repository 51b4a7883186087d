// The process log: type numbers, what subscribers hear, the console switch, the log file.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Logger.h"
#include "engine/util/JsonUtil.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace {

using engine::Debug;
using engine::Logger;
using engine::LogType;
using testing_support::LogCapture;

// Pins the value of each enumerator, so reordering the enum or inserting a type in the middle
// fails here.
TEST(Logger, TypesKeepTheirWireNumbers) {
    EXPECT_EQ(static_cast<int>(LogType::Error), 0);
    EXPECT_EQ(static_cast<int>(LogType::Assert), 1);
    EXPECT_EQ(static_cast<int>(LogType::Warning), 2);
    EXPECT_EQ(static_cast<int>(LogType::Log), 3);
    EXPECT_EQ(static_cast<int>(LogType::Exception), 4);
}

TEST(Logger, SubscribersHearMessageStackAndType) {
    LogCapture log;
    Debug::Log("plain words");
    Debug::LogWarning("careful");
    Debug::LogError("broken crate");
    Debug::LogException(std::runtime_error("thrown crate"));
    Debug::LogAssertion("asserted");
    // Assert hands its condition back and logs just when it is false. Of the seven calls, six
    // leave an entry.
    EXPECT_TRUE(Debug::Assert(true, "never logged"));
    EXPECT_FALSE(Debug::Assert(false, "failed check"));
    // Must hold before the loop below, which indexes the six expected pairs by position in the
    // log.
    ASSERT_EQ(log.entries().size(), 6u);
    const std::pair<const char*, LogType> expected[] = {
        {"plain words", LogType::Log},    {"careful", LogType::Warning},
        {"broken crate", LogType::Error}, {"thrown crate", LogType::Exception},
        {"asserted", LogType::Assert},    {"failed check", LogType::Assert}};
    for (std::size_t i = 0; i < log.entries().size(); ++i) {
        EXPECT_EQ(log.entries()[i].message, expected[i].first);
        EXPECT_EQ(log.entries()[i].type, expected[i].second);
    }
    // Errors, exceptions and assertions carry the calling stack.
    EXPECT_FALSE(log.entries()[2].stack.empty());
    // Entry 3 is the exception and entry 4 the assertion, in the order of the calls above.
    EXPECT_FALSE(log.entries()[3].stack.empty());
    EXPECT_FALSE(log.entries()[4].stack.empty());
}

// Gives each test an open log file of its own in a temporary folder.
class LoggerOutput : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(Logger::Instance().OpenFile(dir.path() / "game.log", error)) << error;
    }
    void TearDown() override {
        // The logger is one instance for the whole process, so what a test changes must be put
        // back. This runs before the fixture's members are destroyed, so the file is closed while
        // its folder object still exists.
        Logger::Instance().CloseFile();
        Logger::Instance().SetOutputEnabled(true);
    }
    // Reads the file while the logger still has it open, so each line must reach the file as it is
    // logged, not when it is closed.
    std::string FileText() const {
        std::string text;
        engine::JsonUtil::ReadFile(dir.path() / "game.log", text);
        return text;
    }
    testing_support::TempDir dir;
};

TEST_F(LoggerOutput, SwitchTurnsTheConsoleOffButNotTheFileOrSubscribers) {
    LogCapture log(false);
    // Affects standard error alone; the two messages logged while it is off must still arrive in
    // the file and at the subscriber.
    Logger::Instance().SetOutputEnabled(false);
    ::testing::internal::CaptureStderr();
    Debug::LogError("quiet error");
    Debug::Log("quiet line");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    Logger::Instance().SetOutputEnabled(true);
    ::testing::internal::CaptureStderr();
    Debug::LogWarning("loud warning");
    Debug::Log("loud line");
    // The console and the file differ in form: a plain message has no prefix on the console, while
    // the file writes "[log]" before it.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "warning: loud warning\nloud line\n");

    EXPECT_EQ(FileText(), "[error] quiet error\n[log] quiet line\n[warning] loud warning\n[log] loud line\n");
    EXPECT_EQ(log.entries().size(), 4u);
}

TEST_F(LoggerOutput, SubscriberThatLogsIsNotCalledAgainForItsOwnMessage) {
    Logger::Instance().SetOutputEnabled(false);
    int calls = 0;
    // Each message heard is answered with a warning from inside the callback. Were that warning
    // delivered to the same subscriber, it would answer itself without end. The warning still goes
    // to the file, so two messages give two calls and four lines.
    auto id = Logger::Instance().messageReceived.Connect(
        [&calls](const std::string& m, const std::string&, LogType) {
            ++calls;
            Debug::LogWarning("heard: " + m);
        });
    Debug::LogError("first");
    Debug::Log("second");
    // The callback holds a reference to the local counter, so it has to be disconnected before the
    // test returns.
    Logger::Instance().messageReceived.Disconnect(id);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(FileText(), "[error] first\n[warning] heard: first\n[log] second\n[warning] heard: second\n");
}

}  // namespace
