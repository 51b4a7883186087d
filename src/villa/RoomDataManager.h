#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "villa/RoomData.h"

namespace rv {

// The player's villa progress of this run (items owned, visitors and their rooms), kept as one JSON
// text under "PlayerRoomData". Callers charge coins and check locks before recording anything here.
class RoomDataManager : public engine::Component {
    RV_COMPONENT(RoomDataManager, engine::Component)
public:
    static constexpr const char* kStoreKey = "PlayerRoomData";
    // Where a stored text that does not parse is kept before the progress starts afresh; later ones
    // go to "PlayerRoomData_Backup_2", "_3", ...
    static constexpr const char* kBackupKey = "PlayerRoomData_Backup";
    // Visitors one visitor room holds.
    static constexpr int kRoomVisitorCapacity = 4;

    // The component of this run; null before it is created.
    static RoomDataManager* Instance();

    void Load();
    // Writes the record and flushes the store.
    void Save();

    // Appends and saves a key not yet in OwnItem; a known key writes nothing.
    void AddItem(std::string_view key);
    // Bought or won, or a default item.
    bool CheckItemOwn(std::string_view key) const;

    // Seats a new visitor in the first unlocked visitor room with a free place and saves; the room's
    // key, or empty when the visitor is already here or the villa is full.
    std::string AddVisitor(std::string_view key);
    bool CheckVisitorOwn(std::string_view key) const;
    // At least as many visitors as the unlocked visitor rooms hold (none unlocked: full).
    bool CheckVisitorFull() const;
    // Some catalogue visitor is neither here nor locked.
    bool CheckVisitorGet() const;
    // A uniformly drawn visitor's key; empty when there is none.
    std::string GetRandomVisitor() const;
    // The visitors of `room` in the order they came.
    std::vector<std::string> GetRoomVisitor(std::string_view room) const;

    // 4 for each visitor room that is not locked.
    int VisitorCapacity() const;

    const RoomData& data() const { return data_; }

    void Awake() override;
    void OnDestroy() override;

private:
    RoomData data_;
};

}  // namespace rv
