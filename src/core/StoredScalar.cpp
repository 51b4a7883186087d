#include "core/StoredScalar.h"

#include <climits>

#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"

namespace rv {

namespace {

using engine::PlayerPrefs;
using engine::PrefType;

constexpr std::size_t kShownChars = 40;  // of a text value in the log line

std::string Describe(const engine::PreferenceStore::Entry& entry) {
    std::string text;
    switch (entry.type) {
        case PrefType::Int:
            text = "whole number ";
            text += std::to_string(entry.i);
            text += ", outside int";
            return text;
        case PrefType::Float:
            text = "number ";
            text += std::to_string(entry.f);
            return text;
        case PrefType::String:
            break;
    }
    text = "text \"";
    text.append(entry.s, 0, kShownChars);
    text += entry.s.size() > kShownChars ? "...\"" : "\"";
    return text;
}

// Moves the value of `key` to its first free backup key and logs it.
void KeepAside(const char* key, const engine::PreferenceStore::Entry& entry, std::string_view readAs) {
    const std::string base = std::string(key) + "_Backup";
    std::string backup = base;
    for (int n = 2; PlayerPrefs::HasKey(backup); ++n) backup = base + "_" + std::to_string(n);
    std::string line = "stored ";
    line += key;
    line += " holds a ";
    line += Describe(entry);
    if (PlayerPrefs::RenameKey(key, backup)) {
        line += "; kept under ";
        line += backup;
    } else {
        line += "; it could not be kept aside";
    }
    line += ", read as ";
    line += readAs;
    engine::Debug::LogError(line);
}

}  // namespace

int StoredScalar::Int(const char* key, int defaultValue) {
    const auto entry = PlayerPrefs::Find(key);
    if (!entry) return defaultValue;
    if (entry->type == PrefType::Int && entry->i >= INT_MIN && entry->i <= INT_MAX) return static_cast<int>(entry->i);
    KeepAside(key, *entry, std::to_string(defaultValue));
    return defaultValue;
}

std::string StoredScalar::Text(const char* key, std::string_view defaultValue) {
    const auto entry = PlayerPrefs::Find(key);
    if (!entry) return std::string(defaultValue);
    if (entry->type == PrefType::String) return entry->s;
    std::string quoted = "\"";
    quoted += defaultValue;
    quoted += '"';
    KeepAside(key, *entry, quoted);
    return std::string(defaultValue);
}

}  // namespace rv
