#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "level/LevelData.h"

namespace rv {

// Every level's statistics by key, in the order the keys first appeared, and the bonus levels played.
// Stored as {"List_Data": [records], "List_BonusLevel": [keys]}.
class PlayerLevelData {
public:
    const std::vector<LevelData>& List_Data() const { return records_; }
    const std::vector<std::string>& List_BonusLevel() const { return bonusLevels_; }

    LevelData* Find(int key);
    const LevelData* Find(int key) const;
    // The record of `key`, made when there is none.
    LevelData& Get(int key);
    // Stores a record under its key: a new key goes last, a known key is replaced in place.
    void Put(const LevelData& record);

    bool HasBonusLevel(std::string_view key) const;
    // False when the key is already there.
    bool AddBonusLevel(std::string_view key);

    std::string ToJson() const;
    // Nothing, with the reason in `error`, when the text is not such a record.
    static std::optional<PlayerLevelData> FromJson(std::string_view text, std::string& error);

private:
    std::vector<LevelData> records_;
    std::unordered_map<int, std::size_t> byKey_;
    std::vector<std::string> bonusLevels_;
};

}  // namespace rv
