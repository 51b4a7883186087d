/*
 * Kills a writing process with SIGKILL at varying moments and checks that the preference file lost
 * nothing it had confirmed. Each round forks a writer that stores values computed from a step
 * number and sends that number through a pipe once the store has reported success. The parent
 * reads a random count of acknowledgements, kills and reaps the child, then reopens the file and
 * recomputes the expected values. One test uses synchronous sets, the other deferred writes
 * confirmed by Flush. The file lives on through the rounds of a test, so later writers also start
 * from what a killed one left behind.
 */
#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::PrefType;

// What the writer stores at step n; the parent checks against the same formulas.
std::string IntKey(std::int64_t n) {
    // The first letter tells the checker which type and formula belong to a key; the digits after
    // it give the step.
    return 'k' + std::to_string(n);
}
std::string FloatKey(std::int64_t n) {
    return 'f' + std::to_string(n);
}
std::string StringKey(std::int64_t n) {
    return 's' + std::to_string(n);
}
float FloatAt(std::int64_t n) {
    // Most sevenths have no exact binary form, so a value rounded on its way through the store
    // shows up in the bit comparison.
    return static_cast<float>(n) / 7.0f;
}
std::string StringAt(std::int64_t n) {
    // Mixes non-ASCII bytes, quotes and a semicolon, which would break SQL built by pasting text,
    // with a length that varies by step: step 42 ends in two x's.
    return "值 '" + std::to_string(n) + "';" + std::string(n % 40, 'x');
}
const char* const kLastKey = "last";  // overwritten at every step, after the step's three values

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        // A signal may interrupt the call before a byte is moved; that is no failure. A short
        // write just continues with the rest.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = read(fd, bytes, size);
        if (got < 0 && errno == EINTR) continue;
        // End of file counts as failure, even in the middle of a number: the writer has gone.
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// Child process: writes steps from `first` on and acknowledges each one once its sets returned.
// Runs until killed; leaves only through _exit so that nothing of the test program runs here.
[[noreturn]] void RunWriter(const fs::path& file, int ackFd, std::int64_t first) {
    std::string error;
    auto store = PreferenceStore::Open(file, error);
    if (!store) _exit(2);
    // Steps that an earlier writer stored without being heard are written again. The formulas give
    // the same values, so this does no harm to the check.
    for (std::int64_t n = first;; ++n) {
        const bool ok =
            store->SetInt(IntKey(n), static_cast<int>(n)) && store->SetFloat(FloatKey(n), FloatAt(n)) &&
            store->SetString(StringKey(n), StringAt(n)) && store->SetInt(kLastKey, static_cast<int>(n));
        if (!ok) _exit(3);
        // Sent only after the four sets returned true, so a number in the pipe is a promise that
        // its step is stored.
        if (!WriteAll(ackFd, &n, sizeof n)) _exit(4);
    }
}

// Checks that every acknowledged step is stored and that whatever else is stored is a correct value.
void ExpectStoreHolds(const fs::path& file, std::int64_t acknowledged) {
    std::string error;
    auto store = PreferenceStore::Open(file, error);
    ASSERT_NE(store, nullptr) << error;

    for (std::int64_t n = 1; n <= acknowledged; ++n) {
        ASSERT_EQ(store->GetInt(IntKey(n), -1), n) << "acknowledged step " << n << " lost";
        // Compares bits, so that even the smallest change in the float is noticed.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat(FloatKey(n), -1.0f)),
                  std::bit_cast<std::uint32_t>(FloatAt(n)))
            << "acknowledged step " << n << " lost";
        ASSERT_EQ(store->GetString(StringKey(n), "<missing>"), StringAt(n))
            << "acknowledged step " << n << " lost";
    }
    if (acknowledged > 0) {
        const int last = store->GetInt(kLastKey, -1);
        // The writer may be ahead of the acknowledgements read. With 10 acknowledged and 12
        // stored, the next writer starts at 11 and may set "last" back to 11, which is still not
        // below 10.
        ASSERT_GE(last, acknowledged);
        // `last` is written after its step's values, so that step must be complete.
        ASSERT_EQ(store->GetString(StringKey(last), "<missing>"), StringAt(last));
    }

    // Covers steps beyond the acknowledged ones too. The last may be cut short, with its 'k' entry
    // but no 'f' or 's', yet what is there must be right.
    for (const PreferenceStore::Entry& entry : store->Entries()) {
        SCOPED_TRACE("entry \"" + entry.key + "\"");
        if (entry.key == kLastKey) continue;
        std::int64_t n = 0;
        const char* digits = entry.key.data() + 1;
        const char* end = entry.key.data() + entry.key.size();
        ASSERT_GT(entry.key.size(), 1u);
        // The whole rest of the key must be digits; a damaged key would stop the parse early.
        ASSERT_EQ(std::from_chars(digits, end, n).ptr, end);
        switch (entry.key[0]) {
            case 'k':
                ASSERT_EQ(entry.type, PrefType::Int);
                ASSERT_EQ(entry.i, n);
                break;
            case 'f':
                ASSERT_EQ(entry.type, PrefType::Float);
                ASSERT_EQ(entry.f, static_cast<double>(FloatAt(n)));
                break;
            case 's':
                ASSERT_EQ(entry.type, PrefType::String);
                ASSERT_EQ(entry.s, StringAt(n));
                break;
            default:
                FAIL() << "unexpected key";
        }
    }
}

// Deferred writes: a large value names its step; "step" is set synchronously after it.
const char* const kBigKey = "big";
const char* const kStepKey = "step";
constexpr std::int64_t kFlushEvery = 4;

std::string BigAt(std::int64_t n) {
    // Number, length and letter all depend on the step, so a mix of two values is noticed. Step
    // 100 gives "100:" and 32771 times 'w'.
    const std::size_t size = 32 * 1024 + static_cast<std::size_t>(n % 97);
    return std::to_string(n) + ":" + std::string(size, static_cast<char>('a' + n % 26));
}

// Child process: deferred and synchronous writes, a Flush every kFlushEvery steps, acknowledged after it.
[[noreturn]] void RunDeferredWriter(const fs::path& file, int ackFd, std::int64_t first) {
    std::string error;
    auto store = PreferenceStore::Open(file, error);
    if (!store) _exit(2);
    for (std::int64_t n = first;; ++n) {
        store->SetStringDeferred(kBigKey, BigAt(n));
        if (!store->SetInt(kStepKey, static_cast<int>(n))) _exit(3);
        // Only multiples of 4 are flushed and acknowledged: a writer starting at step 6 first
        // reports 8.
        if (n % kFlushEvery != 0) continue;
        if (!store->Flush()) _exit(3);
        if (!WriteAll(ackFd, &n, sizeof n)) _exit(4);
    }
}

// The file is sound, the latest flushed value (or a later one) is there, and "step" is not behind it.
// Returns the stored step.
std::int64_t ExpectDeferredStoreHolds(const fs::path& file, std::int64_t flushed) {
    sqlite3* db = nullptr;
    // Read through a plain SQLite connection before the store opens the file, so that the check
    // sees what the kill left.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::string integrity;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] != nullptr ? values[0] : "";
            // A sound database yields the single row "ok"; problem rows are joined into the
            // failure text.
            return 0;
        },
        &integrity, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(integrity, "ok");

    std::string error;
    auto store = PreferenceStore::Open(file, error);
    EXPECT_NE(store, nullptr) << error;
    if (!store) return 0;
    const std::int64_t step = store->GetInt(kStepKey, 0);
    EXPECT_GE(step, flushed);
    // Before the first confirmed Flush the big value may rightly be missing.
    if (flushed == 0 && !store->HasKey(kBigKey)) return step;
    const std::string big = store->GetString(kBigKey, "<missing>");
    std::int64_t n = -1;
    // Parsing stops at the colon. For "<missing>" n stays -1 and the next check fails.
    std::from_chars(big.data(), big.data() + big.size(), n);
    EXPECT_GE(n, flushed) << "a flushed value was lost";
    // The writer thread may commit the big value of step n before "step" is set to n, so a kill in
    // between leaves it one ahead. It can't be two ahead, as the next value is queued only after
    // that set returned.
    EXPECT_LE(n, step + 1) << "a value from no step";
    EXPECT_EQ(big, BigAt(n)) << "value of step " << n << " is damaged";
    return step;
}

class PreferenceStoreKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-kill-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern then holds the real directory name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        dir_ = pattern;
    }

    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
};

TEST_F(PreferenceStoreKillTest, KilledWriterLosesNoAcknowledgedValue) {
    const fs::path file = dir_ / "prefs.db";
    constexpr unsigned kSeed = 20240611;
    constexpr int kRounds = 40;
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> acksBeforeKill(1, 400);

    std::int64_t acknowledged = 0;  // highest step acknowledged so far, over all rounds
    for (int round = 0; round < kRounds; ++round) {
        // Some rounds kill the writer without waiting, before or during its Open.
        const int killAfter = round % 10 == 5 ? 0 : acksBeforeKill(random);
        SCOPED_TRACE("seed " + std::to_string(kSeed) + ", round " + std::to_string(round) + ", kill after " +
                     std::to_string(killAfter) + " acknowledgements");

        int ack[2];
        ASSERT_EQ(pipe(ack), 0) << std::strerror(errno);
        // The parent has no store open here: the checker closes its own before returning. An
        // SQLite connection must not be carried across a fork.
        const pid_t child = fork();
        ASSERT_GE(child, 0) << std::strerror(errno);
        if (child == 0) {
            close(ack[0]);
            RunWriter(file, ack[1], acknowledged + 1);
        }
        // Otherwise the parent itself would keep the pipe open, and reading from a dead writer
        // would never end.
        close(ack[1]);

        bool writerAlive = true;
        for (int received = 0; received < killAfter; ++received) {
            std::int64_t step = 0;
            writerAlive = ReadAll(ack[0], &step, sizeof step);
            if (!writerAlive) break;
            // Each writer starts right after the last acknowledgement read, so the numbers arrive
            // without gaps across rounds.
            EXPECT_EQ(step, acknowledged + 1);
            acknowledged = step;
        }
        kill(child, SIGKILL);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        close(ack[0]);
        ASSERT_TRUE(writerAlive && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended on its own, exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        ExpectStoreHolds(file, acknowledged);
        // An ASSERT in the helper only leaves the helper, so the test has to stop itself.
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(acknowledged, 0);
}

TEST_F(PreferenceStoreKillTest, KilledDeferredWriterLosesNoFlushedValue) {
    const fs::path file = dir_ / "prefs.db";
    constexpr unsigned kSeed = 20240612;
    constexpr int kRounds = 25;
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> acksBeforeKill(1, 30);

    std::int64_t flushed = 0;  // highest step acknowledged after a Flush, over all rounds
    std::int64_t stored = 0;   // "step" as the last check found it; the next writer goes on from there
    for (int round = 0; round < kRounds; ++round) {
        const int killAfter = round % 10 == 5 ? 0 : acksBeforeKill(random);
        SCOPED_TRACE("seed " + std::to_string(kSeed) + ", round " + std::to_string(round) + ", kill after " +
                     std::to_string(killAfter) + " acknowledgements");

        int ack[2];
        ASSERT_EQ(pipe(ack), 0) << std::strerror(errno);
        const pid_t child = fork();
        ASSERT_GE(child, 0) << std::strerror(errno);
        if (child == 0) {
            close(ack[0]);
            // Must go on from the stored step. With 8 flushed but big value and "step" both at 11,
            // a restart at 9 could set "step" to 9 while 11 is still the stored big value, and the
            // check would fail.
            RunDeferredWriter(file, ack[1], std::max(stored, flushed) + 1);
        }
        close(ack[1]);

        bool writerAlive = true;
        for (int received = 0; received < killAfter; ++received) {
            std::int64_t step = 0;
            writerAlive = ReadAll(ack[0], &step, sizeof step);
            if (!writerAlive) break;
            // Only greater, not the next number: unflushed steps are not reported, and steps
            // stored after the last acknowledgement read are skipped.
            EXPECT_GT(step, flushed);
            flushed = step;
        }
        kill(child, SIGKILL);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        close(ack[0]);
        ASSERT_TRUE(writerAlive && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended on its own, exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        stored = ExpectDeferredStoreHolds(file, flushed);
        if (HasFailure()) return;
    }
    EXPECT_GT(flushed, 0);
}

}  // namespace
