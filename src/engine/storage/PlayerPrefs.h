#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/PreferenceStore.h"

namespace engine {

// The running engine's preference store as game code calls it. Every set survives the process being
// killed once it returns (int and float sets through the store's journal, folded into the database by
// its writer thread; other changes committed on the spot), except SetStringDeferred, which gets see at
// once and Flush commits (see PreferenceStore). PrefsTransaction groups sets into one commit.
// Without an open store, gets give their defaults and sets are reported and dropped.
class PlayerPrefs {
public:
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // For large values written often: committed by the store's writer thread, off this one.
    static void SetStringDeferred(std::string_view key, std::string value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    /// The stored value of `key` with its type, whatever getter it would suit; nullopt when absent.
    static std::optional<PreferenceStore::Entry> Find(std::string_view key);
    /// Moves the value of `from`, with its type, to the absent key `to`; false (logged) when it cannot.
    static bool RenameKey(std::string_view from, std::string_view to);
    /// True once after the store found its file damaged and rebuilt it (at start or while running): the
    /// game polls it and tells the player once that some saved data may have been repaired.
    static bool TakeRecoveryNotice();
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
    // Waits until every deferred write is committed.
    static void Flush();
};

}  // namespace engine
