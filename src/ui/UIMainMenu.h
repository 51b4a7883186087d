#pragma once

#include <string>
#include <vector>

#include "core/GameModeType.h"
#include "engine/core/Ref.h"
#include "ui/EUIName.h"
#include "ui/UIWindowBase.h"

namespace engine {
class Object;
class Text;
class Transform;
}  // namespace engine

namespace rv {

// The hub: the chapter's progress in level dots, the start button, settings, sharing, the skin screen
// and, in the game modes with the villa, the room screen and the visitor window, with reminder dots
// on the buttons whose offers the player can afford. Rebuilt each time it opens; it lies over the
// villa in game modes B and C and over the level scene in the others. A screen that does not exist
// yet keeps the menu open and says so in a floating tip.
// Serialized: "Root_PlayerInfo", "Btn_Debug", "Btn_QelloMore", "Btn_Visitor", "Btn_Room",
// "Label_ChapterIndex", "Obj_LevelPoint", "MainAtlas", "RedPoint_Skin", "RedPoint_Visitor",
// "RedPoint_Room", "Root_VillaButtons", "Label_Level" and the window fields.
// Callable by name: every ButtonEvent_ handler and "Close".
class UIMainMenu : public UIWindowBase {
    RV_COMPONENT(UIMainMenu, UIWindowBase)
public:
    static constexpr const char* kOpenPointSprite = "guanka2_01";
    static constexpr const char* kClearedPointSprite = "guanka2_02";
    static constexpr const char* kComingSoonKey = "2184";
    static constexpr int kQelloMoreAction = 7000;
    // The room button shows above this stored level index, the visitor button above the next.
    static constexpr int kRoomLevelIndex = 5;
    static constexpr int kVisitorLevelIndex = 6;
    // The row the level dots share and the widest gap between two dots, in canvas units.
    static constexpr float kPointRowWidth = 450.0f;
    static constexpr float kMaxPointGap = 14.0f;
    // The gap between the shown skin, room and visitor buttons.
    static constexpr float kVillaButtonGap = 56.0f;

    // The open menu; null when none is open.
    static UIMainMenu* Instance();

    engine::Ref<engine::Transform> Root_PlayerInfo;
    engine::Ref<engine::Object> Btn_Debug;
    engine::Ref<engine::Object> Btn_QelloMore;
    engine::Ref<engine::Object> Btn_Visitor;
    engine::Ref<engine::Object> Btn_Room;
    // The current chapter's number and the next one's.
    std::vector<engine::Ref<engine::Text>> Label_ChapterIndex;
    // Template of one level dot, cloned beside itself.
    engine::Ref<engine::Object> Obj_LevelPoint;
    // The sprite atlas of the dots ("Texture/..."); a dot is MainAtlas + "#" + its sprite name.
    std::string MainAtlas;
    engine::Ref<engine::Object> RedPoint_Skin;
    engine::Ref<engine::Object> RedPoint_Visitor;
    engine::Ref<engine::Object> RedPoint_Room;
    // The row of the skin, room and visitor buttons: the shown ones are centred in it.
    engine::Ref<engine::Transform> Root_VillaButtons;
    // The number of the level the start button plays.
    engine::Ref<engine::Text> Label_Level;

    void ButtonEvent_StartGame();
    void ButtonEvent_Setting();
    void ButtonEvent_Share();
    void ButtonEvent_Skin();
    void ButtonEvent_Villa();
    void ButtonEvent_Renter();
    void ButtonEvent_QelloMore();
    // Test tools: no sound.
    void ButtonEvent_GM_ClearData();
    void ButtonEvent_Debug();

    // Reminder rules for a balance of `coins`. Skin: an unowned catalogue skin at most that price, or
    // an unlocked, unowned pet priced above 0 and at most that. Room: the same for the shop furniture.
    // Visitor: a place is free and some visitor is neither here nor locked.
    static bool SkinDotLit(int coins);
    static bool RoomDotLit(int coins);
    static bool VisitorDotLit();
    // The villa buttons by game mode and stored level index.
    static bool ShowsRoomButton(GameModeType mode, int levelIndex);
    static bool ShowsVisitorButton(GameModeType mode, int levelIndex);
    // The catalogue position the start button plays: the stored level index while levels are left,
    // else the level played last (0 when that is past the end). Reads only.
    static int NextLevelPosition();

    // The level dots made for the chapter, in order.
    const std::vector<engine::Ref<engine::Object>>& LevelPoints() const { return levelPoints_; }

    void Start() override;

protected:
    void SuperAwake() override;
    void SuperDestroy() override;

private:
    void ShowChapterProgress();
    void ShowReminderDots();
    void ShowVillaButtons();
    void ShowStartLevel();
    // Opens a screen from the menu: every window closes first. A screen whose asset does not exist
    // yet leaves the menu open with a floating tip.
    void OpenScreen(EUIName screen);
    void ComingSoon(const std::string& what);

    std::vector<engine::Ref<engine::Object>> levelPoints_;
};

}  // namespace rv
