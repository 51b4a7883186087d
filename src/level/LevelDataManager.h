#pragma once

#include <string>
#include <string_view>

#include "core/GameData.h"
#include "engine/core/Component.h"
#include "level/PlayerLevelData.h"

namespace rv {

// Per-level play statistics and the bonus levels played, kept as one JSON text under "LevelData".
class LevelDataManager : public engine::Component {
    RV_COMPONENT(LevelDataManager, engine::Component)
public:
    static constexpr const char* kStoreKey = GameData::kLevelDataKey;
    // Where a stored text that does not parse is kept before the statistics start afresh; later ones
    // go to "LevelData_Backup_2", "_3", ...
    static constexpr const char* kBackupKey = "LevelData_Backup";

    // The component of this run; null before it is created.
    static LevelDataManager* Instance();

    void Load();
    void Save();

    void AddPlayTimes(int key);
    void AddReviveTimes(int key);
    void AddHintTimes(int key);
    // Marks a level that has a record as cleared; a level without one is left alone.
    void SetLevelClear(int key);

    int GetTotalTimes(int key) const;
    // The counters of the first clear: 0 until the level is cleared.
    int GetFirstClearTimes(int key) const;
    int GetFirstClearReviveTimes(int key) const;
    int GetFirstClearHintTimes(int key) const;

    void AddBonusLevelPlayed(std::string_view key);
    bool GetBonusLevelPlayed(std::string_view key) const;

    const PlayerLevelData& data() const { return data_; }

    void Awake() override;
    void OnDestroy() override;

private:
    // The record when it exists and is cleared.
    const LevelData* Cleared(int key) const;

    PlayerLevelData data_;
};

}  // namespace rv
