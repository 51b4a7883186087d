#pragma once

#include <string>
#include <string_view>

namespace rv {

// Reads of the player's single-value keys (ints, flags and texts of GameData). A stored value of
// another type, or a whole number outside int, is never read as the default and then overwritten: it
// is moved aside, with its stored type, under "<key>_Backup" (later ones "<key>_Backup_2", "_3", ...,
// as StoredRecord does), logged, and the key reads as its default.
class StoredScalar {
public:
    static int Int(const char* key, int defaultValue);
    static std::string Text(const char* key, std::string_view defaultValue);
};

}  // namespace rv
