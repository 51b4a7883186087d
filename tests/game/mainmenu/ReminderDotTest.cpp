/*
 * Checks when the main menu's skin and room dots light, and how the coin number in the player-info
 * bar counts up when coins change twice in quick succession. The table test puts the same question
 * twice for each case: to the static rules with a coin count passed in, and to an opened menu that
 * reads the stored coins. The steps of a case depend on their order: clear the stored values,
 * write the catalogues, start the run that loads them, then store level and ownership.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/mainmenu/MainMenuFixture.h"
#include "skins/SkinManager.h"
#include "ui/PlayerInfoCurrency.h"
#include "ui/UIMainMenu.h"
#include "villa/RoomDataManager.h"

namespace rv {
namespace {

// One entry of a test catalogue: a skin, a pet or a piece of shop furniture.
struct Entry {
    std::string key;
    int price;
    bool owned = false;
    std::string unlockLevel = "";  // a catalogue level ("Level/L0_4"); empty: never locked
};

// Joins the folder and each key into a JSON array of strings: "DotSkin/" with the one key Hat
// gives ["DotSkin/Hat"]. No entries give [], which still parses. Keys go in unescaped, so they
// must not hold quotes or backslashes.
std::string List(const std::string& folder, const std::vector<Entry>& entries) {
    std::string out;
    for (const Entry& e : entries) out += (out.empty() ? "\"" : ", \"") + folder + e.key + "\"";
    return "[" + out + "]";
}

// Skins, pets and furniture of the case's own catalogues over a catalogue of six levels, at stored
// level index 3: "Level/L0_2" is cleared, "Level/L0_4" is not. The catalogues are written before the
// run that reads them.
class ReminderDotTest : public mainmenu_testing::MainMenuFixture {
protected:
    void Catalogues(const std::vector<Entry>& skins, const std::vector<Entry>& pets,
                    const std::vector<Entry>& furniture) {
        game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {6});
        // The default skin is named as DefaultSkin but left out of Skins. A listed, unowned skin
        // priced 0 lights the dot, so listing this one would risk breaking the cases that expect
        // it dark.
        assets.Write("DotSkin/Default.asset.json", R"({"type": "SkinConfig", "Price": 0})");
        for (const Entry& s : skins)
            assets.Write("DotSkin/" + s.key + ".asset.json",
                         R"({"type": "SkinConfig", "Price": )" + std::to_string(s.price) + "}");
        assets.Write("Skin Setting.asset.json", R"({"type": "SkinSetting", "DefaultSkin": "DotSkin/Default", "Skins": )" +
                                                    List("DotSkin/", skins) + "}");
        int index = 1;
        // The index runs on from the pets into the furniture, so no two items of a case share one.
        // An entry without an unlock level is written as JSON null, not as an empty string.
        auto item = [&](const Entry& e, int type) {
            const std::string unlock = e.unlockLevel.empty() ? "null" : "\"" + e.unlockLevel + "\"";
            assets.Write("DotRoom/" + e.key + ".asset.json",
                         R"({"type": "RoomItemConfig", "Index": )" + std::to_string(index++) +
                             R"(, "Type": )" + std::to_string(type) + R"(, "Price": )" + std::to_string(e.price) +
                             R"(, "UnlockLevel": )" + unlock + "}");
        };
        for (const Entry& p : pets) item(p, 2);
        for (const Entry& f : furniture) item(f, 0);
        assets.Write("Room Setting.asset.json", R"({"type": "RoomSetting", "RandomConfigs": )" +
                                                    List("DotRoom/", pets) + R"(, "NormalConfigs": )" +
                                                    List("DotRoom/", furniture) + "}");
    }
    // Stores the level index and the ownership of the entries marked owned, in the run's collections.
    void Own(const std::vector<Entry>& skins, const std::vector<Entry>& pets, const std::vector<Entry>& furniture) {
        // Set again for each case, because the loop deletes every stored value first. Index 3
        // means levels 0 to 2 are cleared; "Level/L0_3" is the one still to play, so furniture
        // that needs it stays locked.
        engine::PlayerPrefs::SetInt("LevelIndex", 3);
        for (const Entry& s : skins) {
            if (s.owned) SkinManager::Instance()->AddSkin(s.key);
        }
        for (const auto* list : {&pets, &furniture}) {
            for (const Entry& e : *list) {
                if (e.owned) RoomDataManager::Instance()->AddItem(e.key);
            }
        }
    }
};

TEST_F(ReminderDotTest, SkinAndRoomDotsLightForWhatThePlayerCanAfford) {
    struct Case {
        const char* what;
        std::vector<Entry> skins, pets, furniture;
        int coins;
        bool skinDot, roomDot;
    };
    // Pets count towards the skin dot, furniture towards the room dot. A price equal to the coins
    // is affordable: 500 lights at 500 and not at 499. Price 0 splits the kinds: an unowned skin
    // lights even with no coins, while a pet or a piece of furniture stays dark.
    const std::vector<Case> cases = {
        {"nothing to buy", {}, {}, {}, 1000, false, false},
        {"a pet priced 0 never lights the skin dot", {}, {{"Cat", 0}}, {}, 1000, false, false},
        {"an unowned skin priced 0 always does", {{"Free", 0}}, {}, {}, 0, true, false},
        {"an owned skin does not", {{"Hat", 100, true}}, {}, {}, 1000, false, false},
        {"a skin above the coins does not", {{"Hat", 500}}, {}, {}, 499, false, false},
        {"a skin at the coins does", {{"Hat", 500}}, {}, {}, 500, true, false},
        {"an unlocked pet within the coins", {}, {{"Dog", 50, false, "Level/L0_2"}}, {}, 50, true, false},
        {"a pet above the coins", {}, {{"Dog", 50, false, "Level/L0_2"}}, {}, 49, false, false},
        {"a locked pet", {}, {{"Dog", 50, false, "Level/L0_4"}}, {}, 1000, false, false},
        {"an owned pet", {}, {{"Dog", 50, true}}, {}, 1000, false, false},
        {"furniture within the coins", {}, {}, {{"Sofa", 200}}, 200, false, true},
        {"furniture priced 0", {}, {}, {{"Sofa", 0}}, 200, false, false},
        {"locked furniture", {}, {}, {{"Sofa", 200, false, "Level/L0_3"}}, 1000, false, false},
        {"owned furniture", {}, {}, {{"Sofa", 200, true}}, 1000, false, false},
        {"furniture above the coins", {}, {}, {{"Sofa", 200}, {"Lamp", 300}}, 199, false, false},
    };
    for (const Case& c : cases) {
        engine::PlayerPrefs::DeleteAll();  // nothing owned by an earlier case
        Catalogues(c.skins, c.pets, c.furniture);
        NewRun();
        Own(c.skins, c.pets, c.furniture);
        EXPECT_EQ(UIMainMenu::SkinDotLit(c.coins), c.skinDot) << c.what;
        EXPECT_EQ(UIMainMenu::RoomDotLit(c.coins), c.roomDot) << c.what;
        // The menu lights its dots by the same rules and the stored coins.
        engine::PlayerPrefs::SetInt("Coin", c.coins);
        ASSERT_TRUE(OpenMenu()) << c.what;
        EXPECT_EQ(Part("RedPoint_Skin")->activeSelf(), c.skinDot) << c.what;
        EXPECT_EQ(Part("RedPoint_Room")->activeSelf(), c.roomDot) << c.what;
    }
}

TEST_F(ReminderDotTest, ASecondCoinChangeRestartsTheBarsGainFromTheNumberThenShown) {
    engine::PlayerPrefs::SetInt("Coin", 100);
    ASSERT_TRUE(OpenMenu());
    auto* counter = Part("Cur_Coin") ? Part("Cur_Coin")->GetComponent<PlayerInfoCurrency>() : nullptr;
    ASSERT_TRUE(counter) << "the player-info bar under Root_PlayerInfo";
    const engine::Text* label = counter->Label_Num.get();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "100");
    // The 100 is added to the stored coins, so this count runs from 100 to 200 and the later one
    // ends at 300.
    GameData::SetCoin(100, std::nullopt, true);
    harness->StepSeconds(0.5);
    const int midway = std::stoi(label->text);
    EXPECT_GT(midway, 120);
    EXPECT_LT(midway, 180);
    GameData::SetCoin(100, std::nullopt, true);
    // A single frame moves the number only slightly. Since midway is below 180, midway + 10 stays
    // below 190, short of the 200 from which a restart at the old end would begin.
    harness->Step();
    const int restarted = std::stoi(label->text);
    EXPECT_GE(restarted, midway) << "from the number then shown";
    EXPECT_LT(restarted, midway + 10) << "not from the old end";
    // A count lasts more than half a second but no more than about 1.1 seconds, so the label is
    // still short of 300 here and has reached it after the further 0.6.
    harness->StepSeconds(0.5);
    EXPECT_LT(std::stoi(label->text), 300) << "a whole new count of its own length";
    harness->StepSeconds(0.6);
    EXPECT_EQ(label->text, "300");
}

}  // namespace
}  // namespace rv
