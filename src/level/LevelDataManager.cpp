/*
 * Keeps play, revive and hint counts per level key, plus the bonus levels played, in one
 * PlayerLevelData that Awake loads from the store. The counting methods change that data in memory
 * and then write the whole record back, so callers have no separate flush to make. The first-clear
 * counters grow until SetLevelClear and are reported only after it, through Cleared.
 */
#include "level/LevelDataManager.h"

#include "core/SceneSingleton.h"
#include "core/StoredRecord.h"
#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(LevelDataManager)

namespace {
constexpr StoredRecord kRecord{LevelDataManager::kStoreKey, LevelDataManager::kBackupKey,
                               "level statistics start afresh"};
}  // namespace

void LevelDataManager::Describe(engine::TypeBuilder<LevelDataManager>&) {}

LevelDataManager* LevelDataManager::Instance() {
    return SceneSingleton<LevelDataManager>::Get();
}

void LevelDataManager::Awake() {
    SceneSingleton<LevelDataManager>::Set(*this);
    Load();
}

void LevelDataManager::OnDestroy() {
    SceneSingleton<LevelDataManager>::Clear(*this);
}

void LevelDataManager::Load() {
    data_ = kRecord.Load(PlayerLevelData{}, PlayerLevelData::FromJson);
}

void LevelDataManager::Save() {
    kRecord.Save(data_);
}

void LevelDataManager::AddPlayTimes(int key) {
    LevelData& r = data_.Get(key);
    ++r.TotalTimes;
    // Three plays, a clear and two more plays leave TotalTimes at 5 and FirstClearTimes at 3.
    if (!r.IsClear) ++r.FirstClearTimes;
    Save();
}

void LevelDataManager::AddReviveTimes(int key) {
    LevelData& r = data_.Get(key);
    if (r.IsClear) return;
    ++r.FirstClearReviveTimes;
    Save();
}

void LevelDataManager::AddHintTimes(int key) {
    LevelData& r = data_.Get(key);
    if (r.IsClear) return;
    ++r.FirstClearHintTimes;
    Save();
}

void LevelDataManager::SetLevelClear(int key) {
    // Find, not Get: a clear makes no record of its own, so a play, revive or hint must have been
    // counted for the key first.
    LevelData* r = data_.Find(key);
    if (!r || r->IsClear) return;
    r->IsClear = true;
    // Written at once, so that a clear is never lost to a quit before the next count.
    Save();
}

const LevelData* LevelDataManager::Cleared(int key) const {
    const LevelData* r = data_.Find(key);
    return r && r->IsClear ? r : nullptr;
}

int LevelDataManager::GetTotalTimes(int key) const {
    const LevelData* r = data_.Find(key);
    return r ? r->TotalTimes : 0;
}

int LevelDataManager::GetFirstClearTimes(int key) const {
    const LevelData* r = Cleared(key);
    return r ? r->FirstClearTimes : 0;
}

int LevelDataManager::GetFirstClearReviveTimes(int key) const {
    const LevelData* r = Cleared(key);
    return r ? r->FirstClearReviveTimes : 0;
}

int LevelDataManager::GetFirstClearHintTimes(int key) const {
    const LevelData* r = Cleared(key);
    return r ? r->FirstClearHintTimes : 0;
}

void LevelDataManager::AddBonusLevelPlayed(std::string_view key) {
    // A key already in the list changes nothing, so the store is written only for a new one.
    if (data_.AddBonusLevel(key)) Save();
}

bool LevelDataManager::GetBonusLevelPlayed(std::string_view key) const {
    return data_.HasBonusLevel(key);
}

}  // namespace rv
