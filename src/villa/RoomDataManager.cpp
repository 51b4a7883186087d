/*
 * Keeps the player's villa record in memory and writes the whole of it back to the player prefs
 * whenever a change is recorded. Awake publishes the component and loads the record, so both are
 * ready for callers from then on. Changes go through RoomData and are saved at once, while the
 * queries set the record against the RoomSetting catalogue, which supplies areas, locks and
 * default items. Capacity and free places are worked out on each call and never stored, so a newly
 * unlocked room counts immediately.
 */
#include "villa/RoomDataManager.h"

#include "core/GameRandom.h"
#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/storage/PlayerPrefs.h"
#include "villa/RoomSetting.h"

namespace rv {

RV_REGISTER_TYPE(RoomDataManager)

namespace {
engine::Ref<RoomDataManager>& Current() {
    static engine::Ref<RoomDataManager> instance;
    return instance;
}
}  // namespace

void RoomDataManager::Describe(engine::TypeBuilder<RoomDataManager>&) {}

RoomDataManager* RoomDataManager::Instance() {
    return Current().get();
}

void RoomDataManager::Awake() {
    Current() = this;
    Load();
}

void RoomDataManager::OnDestroy() {
    // Clears the reference only if it still points here, so destroying an older component does not
    // drop a newer one that has woken since.
    if (Current() == this) Current().reset();
}

void RoomDataManager::Load() {
    const std::string text = engine::PlayerPrefs::GetString(kStoreKey, "");
    if (text.empty()) {
        data_ = {};
        return;
    }
    std::string error;
    if (auto loaded = RoomData::FromJson(text, error)) {
        data_ = std::move(*loaded);
        return;
    }
    // The unreadable text must be copied away before Save, which overwrites kStoreKey with the
    // empty record.
    KeepAside(text, error);
    data_ = {};
    Save();
}

void RoomDataManager::KeepAside(const std::string& text, const std::string& reason) {
    std::string key = kBackupKey;
    // Looks for a free key so that no earlier backup is overwritten: with the plain key and "_2"
    // taken, the text goes to "_3".
    for (int n = 2; engine::PlayerPrefs::HasKey(key); ++n)
        key = std::string(kBackupKey) + "_" + std::to_string(n);
    engine::PlayerPrefs::SetString(key, text);
    engine::Debug::LogError("stored PlayerRoomData does not parse (" + reason + "); kept under " + key +
                            ", villa progress starts afresh");
}

void RoomDataManager::Save() {
    engine::PlayerPrefs::SetString(kStoreKey, data_.ToJson());
    engine::PlayerPrefs::Save();
}

void RoomDataManager::AddItem(std::string_view key) {
    if (data_.AddItem(key)) Save();
}

bool RoomDataManager::CheckItemOwn(std::string_view key) const {
    return data_.HasItem(key) || RoomSetting::Instance()->CheckItemDefault(key);
}

int RoomDataManager::VisitorCapacity() const {
    int rooms = 0;
    for (const auto& area : RoomSetting::Instance()->RoomAreas) {
        if (area && area->IsVisitorRoom && !area->IsLocked()) ++rooms;
    }
    return rooms * kRoomVisitorCapacity;
}

std::string RoomDataManager::AddVisitor(std::string_view key) {
    // Refusing a known key here matters because PutVisitor would otherwise move that visitor to
    // another room.
    if (CheckVisitorOwn(key) || CheckVisitorFull()) return {};
    for (const auto& area : RoomSetting::Instance()->RoomAreas) {
        if (!area || !area->IsVisitorRoom || area->IsLocked()) continue;
        std::string room = area->Key();
        // Rooms fill in catalogue order: with 4 visitors in the first open room and 2 in the
        // second, the newcomer goes to the second.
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
    // With three visitors the bounds are 0 and 2; the empty check above keeps the upper bound from
    // becoming -1.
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
