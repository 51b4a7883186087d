/*
 * Writes villa catalogues for the room tests and runs the room data manager on them.
 * CatalogueWriter turns short keys into asset files and paths, and RoomFixture owns one over the
 * test's asset folder. Entries and the setting are separate files: a test writes the entries,
 * names them in Setting, then calls Create. Restart is for a second run on the same stored data.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/GameTestFixture.h"
#include "villa/RoomDataManager.h"
#include "villa/RoomItemConfig.h"

namespace rooms_testing {

// Written as null in the asset files. Zero would not do, because level 0 is a real level that has
// to be cleared.
constexpr int kNoLevel = -1;

// Writes a small villa catalogue into a test's asset folder, over a chapter of 15 levels
// "Level/L0_<index>". Entries live under "Room/Area/", "Room/Item/" and "Room/Guest/" by key.
class CatalogueWriter {
public:
    explicit CatalogueWriter(const testing_support::TempDir& root) : root_(root) {
        game_testing::WriteCatalogue(root_, "Level Setting_Lumio", {15});
    }

    // Gives a JSON value with its quotes: 3 becomes "Level/L0_3" in quotes, and kNoLevel becomes a
    // bare null.
    static std::string Level(int index) {
        return index == kNoLevel ? "null" : "\"Level/L0_" + std::to_string(index) + "\"";
    }

    const CatalogueWriter& Area(const std::string& key, int unlockLevel, bool visitorRoom) const {
        root_.Write("Room/Area/" + key + ".asset.json", R"({"type": "RoomAreaConfig", "UnlockLevel": )" +
                                                            Level(unlockLevel) + R"(, "IsVisitorRoom": )" +
                                                            (visitorRoom ? "true" : "false") + "}");
        return *this;
    }
    const CatalogueWriter& Item(const std::string& key, rv::RoomItemConfig::ItemType type,
                                int unlockLevel = kNoLevel, const std::string& prerequisite = "") const {
        // The prerequisite is given as a key and stored as a path: Shelf becomes
        // "Room/Item/Shelf". An empty key means there is none.
        const std::string pre = prerequisite.empty() ? "null" : "\"Room/Item/" + prerequisite + "\"";
        root_.Write("Room/Item/" + key + ".asset.json", R"({"type": "RoomItemConfig", "UnlockLevel": )" +
                                                            Level(unlockLevel) + R"(, "UnlockRoomItem": )" +
                                                            pre + R"(, "Type": )" +
                                                            std::to_string(static_cast<int>(type)) + "}");
        return *this;
    }
    const CatalogueWriter& Visitor(const std::string& key, int unlockLevel = kNoLevel) const {
        root_.Write("Room/Guest/" + key + ".asset.json",
                    R"({"type": "VisitorConfig", "UnlockLevel": )" + Level(unlockLevel) + "}");
        return *this;
    }

    // The default values let a test name just the lists it needs. Named members must follow this
    // order.
    struct Lists {
        std::vector<std::string> areas = {};
        std::vector<std::string> normal = {};
        std::vector<std::string> random = {};
        std::vector<std::string> defaults = {};
        std::vector<std::string> visitors = {};
    };
    // Writes the whole setting, so a second call does not add to the first: lists left out become
    // empty. It creates no entry files.
    void Setting(const Lists& lists) const {
        root_.Write("Room Setting.asset.json",
                    R"({"type": "RoomSetting", "RoomAreas": )" + Names("Room/Area/", lists.areas) +
                        R"(, "NormalConfigs": )" + Names("Room/Item/", lists.normal) +
                        R"(, "RandomConfigs": )" + Names("Room/Item/", lists.random) +
                        R"(, "DefaultItems": )" + Names("Room/Item/", lists.defaults) +
                        R"(, "VisitorConfigs": )" + Names("Room/Guest/", lists.visitors) + "}");
    }

private:
    static std::string Names(const std::string& folder, const std::vector<std::string>& keys) {
        std::string out = "[";
        // The text starts as one bracket, so a size above 1 means a name is already there and a
        // comma is due. No keys give [].
        for (const std::string& key : keys) out += (out.size() > 1 ? ", \"" : "\"") + folder + key + "\"";
        return out + "]";
    }

    // Held by reference, so the folder must outlive the writer. In RoomFixture it does, as a
    // member of the base class.
    const testing_support::TempDir& root_;
};

// A run with the room data component as start-up adds it.
class RoomFixture : public game_testing::GameFixture {
protected:
    CatalogueWriter catalogue{assets};

    // The world owns the component, so the reference ends with its object.
    rv::RoomDataManager& Create() {
        engine::Object* app = harness->engine().world().CreateObject("ApplicationScene");
        return *app->AddComponent<rv::RoomDataManager>();
    }
    // The next start of the app on the same store.
    rv::RoomDataManager& Restart() {
        // References from the earlier run must not be used after this.
        Start();
        return Create();
    }
    // The stored level index: the number of the next level to play.
    static void SetLevelIndex(int index) { engine::PlayerPrefs::SetInt("LevelIndex", index); }
    // The fallback tells a missing key from a stored empty text.
    static std::string StoredText() { return engine::PlayerPrefs::GetString("PlayerRoomData", "<none>"); }
};

}  // namespace rooms_testing
