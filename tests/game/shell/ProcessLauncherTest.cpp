/*
 * Starts real programs through ProcessLauncher::Spawn and checks what can be seen from outside: a
 * file made on disk, a false return, or the error text. Spawn does not wait for the program, so
 * success is confirmed by polling. A last test covers how SafeUrl shortens addresses.
 */
#include "shell/ProcessLauncher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "shell/SafeUrl.h"
#include "support/EngineHarness.h"

namespace shell {
namespace {

// Waits for a file the started program makes (the program runs on its own).
bool Appears(const std::filesystem::path& file) {
    // Up to 500 checks 10 ms apart, so a slow start gets about five seconds before it counts as a
    // failure.
    for (int i = 0; i < 500; ++i) {
        if (std::filesystem::exists(file)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(ProcessLauncherTest, ArgumentsReachTheProgramUnread) {
    testing_support::TempDir dir;
    // A shell would end the command at the semicolon and touch a file named "a", so finding the
    // full name proves the text arrived as one argument.
    const std::filesystem::path odd = dir.path() / "a;b $(touch c) 'd' `e` |f &g";
    std::string error;
    ASSERT_TRUE(ProcessLauncher::Spawn({"touch", odd.string()}, error)) << error;
    EXPECT_TRUE(Appears(odd));
    // Gives a stray file time to turn up before the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1) << "nothing in the argument ran as a command";
}

TEST(ProcessLauncherTest, AMissingProgramIsReportedAtOnce) {
    std::string error;
    EXPECT_FALSE(ProcessLauncher::Spawn({"no-such-program-here"}, error));
    EXPECT_EQ(error, "cannot start no-such-program-here: program not found");
    EXPECT_FALSE(ProcessLauncher::Spawn({}, error));
    EXPECT_FALSE(ProcessLauncher::Spawn({"/bin"}, error)) << "a folder is not a program";
}

TEST(ProcessLauncherTest, AProgramThatCannotRunIsReported) {
    testing_support::TempDir dir;
    const auto file = dir.Write("not-a-program", "just text\n");
    // Sets the execute bit, so the refusal comes from the file's content and not from its
    // permissions.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    std::string error;
    EXPECT_FALSE(ProcessLauncher::Spawn({file.string()}, error));
    EXPECT_NE(error.find("cannot start"), std::string::npos) << error;
}

TEST(SafeUrlTest, RedactionKeepsTheAddressWithoutQueryOrFragment) {
    EXPECT_EQ(SafeUrl::Redacted("market://details?id=com.example.app"), "market://details");
    EXPECT_EQ(SafeUrl::Redacted("https://example.test/a/b#top"), "https://example.test/a/b");
    EXPECT_EQ(SafeUrl::Redacted("https://example.test/a"), "https://example.test/a");
}

}  // namespace
}  // namespace shell
