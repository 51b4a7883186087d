/*
 * Keeps preference changes in a fixed-size shared file mapping, written with plain memory stores
 * and read back through one parser. Open maps the file but leaves the tail at 0, so Replay has to
 * walk what an earlier run left before the first Append overwrites it. Append advances the tail
 * and publishes it as one atomic word; Pending hands that end to other threads, which pass it to
 * Read. Reset only rewinds the tail: the old bytes stay, and the sequence check in Parse tells
 * them from new records.
 */
#include "engine/storage/PrefsJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

constexpr std::size_t kHeader = 32;  // size, checksum, seq, kind + pad, key length, value

std::uint32_t Checksum(const unsigned char* bytes, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

// Rounds up to a multiple of 8 so that each record starts 8-aligned: a 3-byte key gives (32 + 3 +
// 7) & ~7 = 40.
std::size_t RecordSize(std::size_t keySize) {
    return (kHeader + keySize + 7) & ~std::size_t{7};
}

template <class T>
T Load(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <class T>
void Store(unsigned char* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

// Both halves share one atomic word, so a reader cannot pair a new offset with an old generation.
// Generation 3 at offset 40 packs to 12884901928; the offset fits the low half because kCapacity
// is 8388608.
constexpr std::uint64_t Pack(std::uint64_t generation, std::size_t offset) {
    return generation << 32 | static_cast<std::uint64_t>(offset);
}

}  // namespace

PrefsJournal::~PrefsJournal() {
    if (base_ != nullptr) munmap(base_, kCapacity);
    if (fd_ >= 0) close(fd_);
}

std::string PrefsJournal::Open(const std::filesystem::path& file, bool readOnly) {
    readOnly_ = readOnly;
    fd_ = ::open(file.c_str(), readOnly ? O_RDONLY | O_CLOEXEC : O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return std::strerror(errno);
    // One appender a journal: a second process on the same store commits its sets directly.
    if (!readOnly && flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK ? std::string("in use by another process") : std::string(std::strerror(errno));
    }
    struct stat info {};
    if (fstat(fd_, &info) != 0) return std::strerror(errno);
    // A read-only open cannot grow the file, and touching mapped pages past its end would raise
    // SIGBUS.
    if (readOnly && static_cast<std::size_t>(info.st_size) < kCapacity) return "journal is short";
    // Every block taken now: a store into the mapping then never needs space the disk may not have
    // (which would end the process with SIGBUS).
    if (!readOnly) {
        // Bytes new to the file read as zero, and a size of 0 ends the journal in Parse.
        if (const int rc = posix_fallocate(fd_, 0, static_cast<off_t>(kCapacity)); rc != 0) return std::strerror(rc);
    }
    void* map = mmap(nullptr, kCapacity, readOnly ? PROT_READ : PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (map == MAP_FAILED) return std::strerror(errno);
    base_ = static_cast<unsigned char*>(map);
    return {};
}

bool PrefsJournal::Parse(std::size_t offset, std::uint64_t expectedSeq, bool anySeq, Record& record,
                         std::size_t& size) const {
    if (offset + kHeader > kCapacity) return false;
    const unsigned char* at = base_ + offset;
    size = Load<std::uint32_t>(at);
    if (size < kHeader || size % 8 != 0 || offset + size > kCapacity) return false;
    const std::uint32_t keySize = Load<std::uint32_t>(at + 20);
    // Ties the key length to the size checked above, so the key view made below cannot run past
    // the record.
    if (RecordSize(keySize) != size) return false;
    if (Load<std::uint32_t>(at + 4) != Checksum(at + 8, size - 8)) return false;
    record.seq = Load<std::uint64_t>(at + 8);
    // After a Reset, old records with valid checksums can follow the new ones. If record 51 is the
    // last new one and old record 3 comes next, 52 is expected and the journal ends there.
    if (!anySeq && record.seq != expectedSeq) return false;
    const unsigned char kind = at[16];
    if (kind == 0) {
        record.value = Load<std::int64_t>(at + 24);
    } else if (kind == 1) {
        record.value = Load<double>(at + 24);
    } else {
        return false;
    }
    record.key = std::string_view(reinterpret_cast<const char*>(at + kHeader), keySize);
    return true;
}

std::uint64_t PrefsJournal::Replay(const std::function<void(const Record&)>& visit) const {
    std::size_t offset = 0;
    std::uint64_t last = 0;
    Record record{};
    std::size_t size = 0;
    while (Parse(offset, last + 1, offset == 0, record, size)) {
        visit(record);
        last = record.seq;
        offset += size;
    }
    return last;
}

bool PrefsJournal::Append(std::uint64_t seq, std::string_view key, const Value& value) {
    const std::size_t size = RecordSize(key.size());
    if (readOnly_ || base_ == nullptr || tail_ + size > kCapacity) return false;
    unsigned char* at = base_ + tail_;
    Store<std::uint32_t>(at, static_cast<std::uint32_t>(size));
    Store<std::uint64_t>(at + 8, seq);
    at[16] = static_cast<unsigned char>(value.index());
    at[17] = at[18] = at[19] = 0;
    Store<std::uint32_t>(at + 20, static_cast<std::uint32_t>(key.size()));
    if (const auto* i = std::get_if<0>(&value)) {
        Store<std::int64_t>(at + 24, *i);
    } else {
        Store<double>(at + 24, std::get<1>(value));
    }
    std::memcpy(at + kHeader, key.data(), key.size());
    std::memset(at + kHeader + key.size(), 0, size - kHeader - key.size());
    // The checksum last: a record cut short by a kill does not check.
    Store<std::uint32_t>(at + 4, Checksum(at + 8, size - 8));
    tail_ += size;
    // The release store follows the record's bytes, so a thread that loads this offset in Pending
    // with acquire sees them whole. The load can be relaxed because only the appending thread
    // writes this word.
    const std::uint64_t generation = published_.load(std::memory_order_relaxed) >> 32;
    published_.store(Pack(generation, tail_), std::memory_order_release);
    return true;
}

PrefsJournal::Position PrefsJournal::Pending() const {
    const std::uint64_t packed = published_.load(std::memory_order_acquire);
    return {packed >> 32, static_cast<std::size_t>(packed & 0xffffffffu)};
}

std::size_t PrefsJournal::Read(std::size_t from, std::size_t to,
                               const std::function<void(const Record&)>& visit) const {
    Record record{};
    std::size_t size = 0;
    while (from < to && Parse(from, 0, true, record, size)) {
        visit(record);
        from += size;
    }
    return from;
}

void PrefsJournal::Reset() {
    tail_ = 0;
    // The new generation lets a reader notice that offsets it took earlier no longer name the same
    // records.
    const std::uint64_t generation = (published_.load(std::memory_order_relaxed) >> 32) + 1;
    published_.store(Pack(generation, 0), std::memory_order_release);
}

}  // namespace engine
