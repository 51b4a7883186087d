/*
 * Holds the player's villa record in memory and saves it after an addition that changed it. Awake
 * publishes the component as the scene's instance and loads the record, which the queries then
 * read. Capacity and free places are worked out at each call from the RoomSetting catalogue and
 * the area locks, so a cleared level makes room without an update here.
 */
#include "villa/RoomDataManager.h"

#include "core/GameRandom.h"
#include "core/SceneSingleton.h"
#include "core/StoredRecord.h"
#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "villa/RoomSetting.h"

namespace rv {

RV_REGISTER_TYPE(RoomDataManager)

namespace {
constexpr StoredRecord kRecord{RoomDataManager::kStoreKey, RoomDataManager::kBackupKey,
                               "villa progress starts afresh"};
}  // namespace

void RoomDataManager::Describe(engine::TypeBuilder<RoomDataManager>&) {}

RoomDataManager* RoomDataManager::Instance() {
    return SceneSingleton<RoomDataManager>::Get();
}

void RoomDataManager::Awake() {
    SceneSingleton<RoomDataManager>::Set(*this);
    Load();
}

void RoomDataManager::OnDestroy() {
    SceneSingleton<RoomDataManager>::Clear(*this);
}

void RoomDataManager::Load() {
    data_ = kRecord.Load(RoomData{}, RoomData::FromJson);
}

void RoomDataManager::Save() {
    kRecord.Save(data_);
}

void RoomDataManager::AddItem(std::string_view key) {
    if (data_.AddItem(key)) Save();
}

bool RoomDataManager::CheckItemOwn(std::string_view key) const {
    // Default items count as owned without being written to the record.
    return data_.HasItem(key) || RoomSetting::Instance()->CheckItemDefault(key);
}

int RoomDataManager::VisitorCapacity() const {
    int rooms = 0;
    for (const auto& area : RoomSetting::Instance()->RoomAreas) {
        if (area && area->IsVisitorRoom && !area->IsLocked()) ++rooms;
    }
    // Two unlocked visitor rooms give 2 * 4 = 8 places.
    return rooms * kRoomVisitorCapacity;
}

std::string RoomDataManager::AddVisitor(std::string_view key) {
    // The ownership test has to come before PutVisitor, which would move a known visitor to
    // another room.
    if (CheckVisitorOwn(key) || CheckVisitorFull()) return {};
    for (const auto& area : RoomSetting::Instance()->RoomAreas) {
        if (!area || !area->IsVisitorRoom || area->IsLocked()) continue;
        std::string room = area->Key();
        // Rooms fill in catalogue order: the fifth visitor goes to the second unlocked visitor
        // room.
        if (data_.CountInRoom(room) >= static_cast<std::size_t>(kRoomVisitorCapacity)) continue;
        data_.PutVisitor({std::string(key), room});
        Save();
        return room;
    }
    // Only a catalogue that lists one area twice gets here: its capacity counts the area twice.
    engine::Debug::LogError("no visitor room has a free place for " + std::string(key) +
                            "; is an area listed twice in Room Setting?");
    return {};
}

bool RoomDataManager::CheckVisitorOwn(std::string_view key) const {
    return data_.FindVisitor(key) != nullptr;
}

bool RoomDataManager::CheckVisitorFull() const {
    return static_cast<int>(data_.List_Visitor().size()) >= VisitorCapacity();
}

bool RoomDataManager::CheckVisitorGet() const {
    for (const auto& visitor : RoomSetting::Instance()->VisitorConfigs) {
        if (visitor && !CheckVisitorOwn(visitor->Key()) && !visitor->IsLocked()) return true;
    }
    return false;
}

std::string RoomDataManager::GetRandomVisitor() const {
    const auto& visitors = data_.List_Visitor();
    if (visitors.empty()) return {};
    // Both ends of the range can be drawn, hence the - 1: three visitors give 0 to 2. The empty
    // list has to be ruled out first, as it would give an upper end of -1.
    const int pick = GameRandom::Range(0, static_cast<int>(visitors.size()) - 1);
    return visitors[static_cast<std::size_t>(pick)].Key;
}

std::vector<std::string> RoomDataManager::GetRoomVisitor(std::string_view room) const {
    std::vector<std::string> keys;
    for (const VisitorData& v : data_.List_Visitor()) {
        if (v.RoomKey == room) keys.push_back(v.Key);
    }
    return keys;
}

}  // namespace rv
