/*
 * Keeps level records in a vector, with a hash map from each key to its index there, and converts
 * them to and from JSON. New records enter only through Put, which Get and FromJson also use, so
 * the map and the vector stay in step. Nothing removes or reorders records, which keeps the stored
 * indexes valid.
 */
#include "level/PlayerLevelData.h"

#include <algorithm>

#include "engine/util/JsonUtil.h"

namespace rv {

namespace {

using engine::Json;

bool ReadInt(const Json& record, const char* name, int& out, std::string& error) {
    return engine::JsonUtil::ReadIntMember(record, name, out, error);
}

}  // namespace

// The pointer goes into records_, so adding a new key may leave it dangling. Key must not be
// changed through it, because byKey_ would still hold the old number.
LevelData* PlayerLevelData::Find(int key) {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : &records_[it->second];
}

const LevelData* PlayerLevelData::Find(int key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : &records_[it->second];
}

// Put has appended the record, since Find failed just before, so back() is the new one. The
// reference is good only until another key is added.
LevelData& PlayerLevelData::Get(int key) {
    if (LevelData* found = Find(key)) return *found;
    LevelData record;
    record.Key = key;
    Put(record);
    return records_.back();
}

void PlayerLevelData::Put(const LevelData& record) {
    if (LevelData* found = Find(record.Key)) {
        *found = record;
        return;
    }
    // The index is taken before the push: with three records stored, the fourth gets index 3.
    byKey_[record.Key] = records_.size();
    records_.push_back(record);
}

bool PlayerLevelData::HasBonusLevel(std::string_view key) const {
    return std::find(bonusLevels_.begin(), bonusLevels_.end(), key) != bonusLevels_.end();
}

bool PlayerLevelData::AddBonusLevel(std::string_view key) {
    if (HasBonusLevel(key)) return false;
    bonusLevels_.emplace_back(key);
    return true;
}

std::string PlayerLevelData::ToJson() const {
    Json list = Json::array();
    for (const LevelData& r : records_) {
        Json j;
        j["Key"] = r.Key;
        j["TotalTimes"] = r.TotalTimes;
        j["FirstClearTimes"] = r.FirstClearTimes;
        j["FirstClearReviveTimes"] = r.FirstClearReviveTimes;
        j["FirstClearHintTimes"] = r.FirstClearHintTimes;
        j["IsClear"] = r.IsClear;
        list.push_back(std::move(j));
    }
    Json out;
    out["List_Data"] = std::move(list);
    out["List_BonusLevel"] = bonusLevels_;
    return engine::JsonUtil::Dump(out);
}

std::optional<PlayerLevelData> PlayerLevelData::FromJson(std::string_view text, std::string& error) {
    Json root;
    if (!engine::JsonUtil::Parse(text, root, error)) return std::nullopt;
    if (!root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    // Filled as a local object, so an error halfway through gives the caller nothing instead of
    // half the records.
    PlayerLevelData data;
    // A missing or null list counts as empty; another type is an error.
    if (auto it = root.find("List_Data"); it != root.end() && !it->is_null()) {
        if (!it->is_array()) {
            error = "\"List_Data\" is not a list";
            return std::nullopt;
        }
        for (const Json& item : *it) {
            if (!item.is_object()) {
                error = "a \"List_Data\" entry is not an object";
                return std::nullopt;
            }
            LevelData r;
            if (!ReadInt(item, "Key", r.Key, error) || !ReadInt(item, "TotalTimes", r.TotalTimes, error) ||
                !ReadInt(item, "FirstClearTimes", r.FirstClearTimes, error) ||
                !ReadInt(item, "FirstClearReviveTimes", r.FirstClearReviveTimes, error) ||
                !ReadInt(item, "FirstClearHintTimes", r.FirstClearHintTimes, error)) {
                return std::nullopt;
            }
            // A missing flag keeps the default of LevelData, but a null one is an error, unlike a
            // null list.
            if (auto clear = item.find("IsClear"); clear != item.end()) {
                if (!clear->is_boolean()) {
                    error = "\"IsClear\" is not true or false";
                    return std::nullopt;
                }
                r.IsClear = clear->get<bool>();
            }
            // A repeated key replaces the earlier record in its place: keys 5, 7, 5 give two
            // records, the last 5 standing first.
            data.Put(r);
        }
    }
    if (auto it = root.find("List_BonusLevel"); it != root.end() && !it->is_null()) {
        if (!it->is_array()) {
            error = "\"List_BonusLevel\" is not a list";
            return std::nullopt;
        }
        for (const Json& item : *it) {
            if (!item.is_string()) {
                error = "a \"List_BonusLevel\" entry is not a string";
                return std::nullopt;
            }
            // Added without the check of AddBonusLevel, so keys repeated in the text stay
            // repeated.
            data.bonusLevels_.push_back(item.get<std::string>());
        }
    }
    return data;
}

}  // namespace rv
