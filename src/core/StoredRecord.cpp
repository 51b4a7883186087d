#include "core/StoredRecord.h"

#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"

namespace rv {

std::string StoredRecord::Read() const {
    return engine::PlayerPrefs::GetString(key_, "");
}

void StoredRecord::Write(const std::string& text) const {
    engine::PlayerPrefs::SetString(key_, text);
    engine::PlayerPrefs::Save();
}

void StoredRecord::KeepAside(const std::string& text, const std::string& reason) const {
    std::string key = backupKey_;
    for (int n = 2; engine::PlayerPrefs::HasKey(key); ++n) key = std::string(backupKey_) + "_" + std::to_string(n);
    engine::PlayerPrefs::SetString(key, text);
    engine::Debug::LogError(std::string("stored ") + key_ + " does not parse (" + reason + "); kept under " + key +
                            ", " + afresh_);
}

}  // namespace rv
