#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

// One row of the built-in sound table: what a sound key such as "Common:button" plays and how.
struct SoundTemplate {
    std::string key;
    // Comma-separated keys: while one of them plays, this sound is not started.
    std::string MutexSoundID;
    // Comma-separated keys stopped before this sound starts.
    std::string MutexAndStopSoundID;
    // The clip name; several names separated by ":" are a random pick.
    std::string Name;
    float Delay = 0.0f;  // seconds
    bool IsLoop = false;
    float Volume = 1.0f;

    // The row of a key, or null. Several keys are joined with ":" first.
    static const SoundTemplate* Tem(std::string_view key);
    static const SoundTemplate* Tem(std::initializer_list<std::string_view> keys);
    // Every row in table order, built on first use.
    static const std::vector<SoundTemplate>& All();

    // The clip names of `Name`, in order (empty pieces kept).
    std::vector<std::string> ClipNames() const;
    // A comma-separated key list as keys (empty pieces dropped).
    static std::vector<std::string> SplitKeys(std::string_view list);

    static constexpr const char* kKeyPrefix = "Common:";
};

}  // namespace rv
