/*
 * Exercises the preference journal by itself and beneath a store, using files on disk and separate
 * processes. Records are appended with a sequence number, a key and a value, then read back
 * through a fresh read-only open, so the checks see what reached the file. Forked children supply
 * what one process cannot: a second opener competing for the same journal, and a store killed
 * before it can close. The fixture gives each test a temporary folder of its own.
 */
#include "engine/storage/PrefsJournal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::PrefsJournal;

class PrefsJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-journal-XXXXXX").string();
        // mkdtemp replaces the X characters inside the buffer it is given, so the string must be
        // writable and holds the folder's final name only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        dir_ = pattern;
        file_ = dir_ / "prefs.db";
    }
    void TearDown() override {
        // With an error code, remove_all reports a failed cleanup there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
    fs::path file_;
};

// Renders each record as "seq key=value". Alternative 1 goes through std::to_string, which prints
// six decimals, so 0.5 reads as "0.500000". The open is checked with EXPECT because ASSERT cannot
// be used in a function that returns a value.
std::vector<std::string> Replayed(const fs::path& file) {
    PrefsJournal journal;
    EXPECT_EQ(journal.Open(file, true), "");
    std::vector<std::string> seen;
    journal.Replay([&](const PrefsJournal::Record& r) {
        const auto* i = std::get_if<0>(&r.value);
        seen.push_back(std::to_string(r.seq) + " " + std::string(r.key) + "=" +
                       (i != nullptr ? std::to_string(*i) : std::to_string(std::get<1>(r.value))));
    });
    return seen;
}

TEST_F(PrefsJournalTest, ReplayStopsAtARecordCutShortOrOutOfSequence) {
    const fs::path file = dir_ / "j";
    std::size_t third = 0;
    {
        PrefsJournal journal;
        ASSERT_EQ(journal.Open(file, false), "");
        ASSERT_TRUE(journal.Append(7, "Coin", PrefsJournal::Value(std::in_place_index<0>, 120)));
        ASSERT_TRUE(journal.Append(8, "gamma", PrefsJournal::Value(std::in_place_index<1>, 0.5)));
        // Taken after two appends, so it is the offset at which the third record will start.
        third = journal.Tail();
        ASSERT_TRUE(journal.Append(9, "a key of some length", PrefsJournal::Value(std::in_place_index<0>, -1)));
        ASSERT_TRUE(journal.Append(11, "skipped", PrefsJournal::Value(std::in_place_index<0>, 5)));  // not 10
    }
    EXPECT_EQ(Replayed(file), (std::vector<std::string>{"7 Coin=120", "8 gamma=0.500000", "9 a key of some length=-1"}));

    // One byte of the third record changed, as a kill in the middle of writing it would leave it.
    {
        // Opening for both input and output keeps the existing contents; output alone would
        // truncate the file.
        std::fstream bytes(file, std::ios::binary | std::ios::in | std::ios::out);
        bytes.seekp(static_cast<std::streamoff>(third + 40));
        bytes.put('X');
    }
    EXPECT_EQ(Replayed(file), (std::vector<std::string>{"7 Coin=120", "8 gamma=0.500000"}));

    // Started again: the records of before, still in the file after the new ones, are not read.
    {
        PrefsJournal journal;
        ASSERT_EQ(journal.Open(file, false), "");
        // A run may begin at any number, as 7 did before; only the records after the first must
        // follow on.
        ASSERT_TRUE(journal.Append(20, "Coin", PrefsJournal::Value(std::in_place_index<0>, 1)));
    }
    EXPECT_EQ(Replayed(file), (std::vector<std::string>{"20 Coin=1"}));
}

TEST_F(PrefsJournalTest, JournalOfAnotherProcessIsLeftToIt) {
    PrefsJournal first;
    ASSERT_EQ(first.Open(dir_ / "j", false), "");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PrefsJournal second;
        // _exit leaves at once, without running the destructor of the inherited copy of `first` or
        // flushing test output buffered before the fork a second time.
        _exit(second.Open(dir_ / "j", false) == "in use by another process" ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Child: an int set and folded, then a text set of the same key committed on the spot, then an int of
// another key left in the journal; killed once it says so.
[[noreturn]] void RunWriter(const fs::path& file, int ackFd) {
    std::string error;
    auto store = PreferenceStore::Open(file, error);
    if (!store) _exit(2);
    if (!store->SetInt("k", 1) || !store->Flush() || !store->SetString("k", "text") || !store->SetInt("j", 2) ||
        !store->SetFloat("f", 0.25f)) {
        _exit(3);
    }
    const char done = 'd';
    if (write(ackFd, &done, 1) != 1) _exit(4);
    // Never returning keeps the store open, so its destructor cannot tidy up before the kill
    // arrives.
    for (;;) pause();
}

TEST_F(PrefsJournalTest, KilledStoreReplaysOnlyWhatTheDatabaseDoesNotHold) {
    int ack[2];
    ASSERT_EQ(pipe(ack), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ack[0]);
        RunWriter(file_, ack[1]);
    }
    // With the parent's write end closed, a child that exits early makes the read below return 0
    // instead of blocking forever.
    close(ack[1]);
    char done = 0;
    ASSERT_EQ(read(ack[0], &done, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    close(ack[0]);

    // A dump reads the journal too, without folding it.
    {
        std::string error;
        auto reader = PreferenceStore::OpenReadOnly(file_, error);
        ASSERT_NE(reader, nullptr) << error;
        EXPECT_EQ(reader->GetString("k"), "text");
        EXPECT_EQ(reader->GetInt("j"), 2);
    }
    // The second run opens what the first one left after recovering and closing; both must show
    // the same three entries.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        std::string error;
        auto store = PreferenceStore::Open(file_, error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(store->GetString("k", "<not text>"), "text") << "a folded record came back over a later value";
        EXPECT_EQ(store->GetInt("j"), 2);
        EXPECT_EQ(store->GetFloat("f"), 0.25f);
        EXPECT_EQ(store->Entries().size(), 3u);
    }
}

}  // namespace
