#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The preference store's write-ahead journal: a memory-mapped file of checksummed records, appended
// by the main thread without a system call. A record is complete in the mapping once Append returns,
// so it survives the process being killed (the kernel keeps the pages and writes them back); the store
// folds records into its database in order and a new start replays those the database does not hold.
//
// Record: u32 size (all of it, a multiple of 8), u32 checksum (FNV-1a of everything after it), u64
// sequence number, u8 value kind (0 int, 1 float), 3 bytes zero, u32 key length, 8 value bytes, the
// key, zero padding. Records follow each other from offset 0; the first one whose size, checksum or
// sequence number (one more than the record before) does not hold ends the journal. Only the main
// thread appends; Pending and the records it names may be read on any thread.
class PrefsJournal {
public:
    using Value = std::variant<std::int64_t, double>;
    struct Record {
        std::uint64_t seq;
        std::string_view key;  // into the mapping
        Value value;
    };
    // Where records end as Append published it: a generation (bumped by each Reset) and an offset.
    struct Position {
        std::uint64_t generation;
        std::size_t offset;
    };

    static constexpr std::size_t kCapacity = std::size_t{8} << 20;  // 250 000 int records or so

    PrefsJournal() = default;
    ~PrefsJournal();
    PrefsJournal(const PrefsJournal&) = delete;
    PrefsJournal& operator=(const PrefsJournal&) = delete;

    /// Maps `file` (created, kCapacity bytes) and locks it for this process; read-only maps an existing
    /// one without a lock. Returns the reason on failure (also when another process holds the lock).
    std::string Open(const std::filesystem::path& file, bool readOnly);
    bool IsOpen() const { return base_ != nullptr; }

    /// Calls `visit` for each valid record from offset 0, in order; returns the last sequence number
    /// seen (0 for none).
    std::uint64_t Replay(const std::function<void(const Record&)>& visit) const;

    /// Appends a record numbered `seq`; false when it does not fit (the caller folds and resets).
    bool Append(std::uint64_t seq, std::string_view key, const Value& value);
    /// Records after this offset are not yet folded; with Pending, what a folder may read.
    Position Pending() const;
    /// Reads the records of `generation` between two offsets; stops early when one does not check.
    /// Returns the offset reached.
    std::size_t Read(std::size_t from, std::size_t to, const std::function<void(const Record&)>& visit) const;
    /// Starts again at offset 0 (a new generation); only when every record is folded.
    void Reset();
    std::size_t Tail() const { return tail_; }

private:
    bool Parse(std::size_t offset, std::uint64_t expectedSeq, bool anySeq, Record& record, std::size_t& size) const;

    unsigned char* base_ = nullptr;
    int fd_ = -1;
    bool readOnly_ = false;
    std::size_t tail_ = 0;
    std::atomic<std::uint64_t> published_{0};  // generation << 32 | offset
};

}  // namespace engine
