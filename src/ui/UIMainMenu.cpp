/*
 * Shows the home menu and leads from it to the levels and the other screens. Start fills the
 * chapter row, reminder dots, villa buttons and start label once, from stored progress and coins.
 * A stored level index at or past the catalogue's size means that all levels are cleared, which
 * both the chapter row and NextLevelPosition handle. OpenScreen and ButtonEvent_Villa close all
 * windows on the way, so they first check that their target exists. The game mode decides whether
 * starting a level goes through the loading screen or opens the HUD directly.
 */
#include "ui/UIMainMenu.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "ads/AdsManager.h"
#include "core/GameData.h"
#include "core/GameSetting.h"
#include "core/SceneSingleton.h"
#include "core/TUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Prefab.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/GameManager.h"
#include "level/LevelChapterConfig.h"
#include "level/LevelConfig.h"
#include "level/LevelSetting.h"
#include "localization/LocalizationSetting.h"
#include "platform/Common.h"
#include "platform/ZephUtils.h"
#include "skins/SkinConfig.h"
#include "skins/SkinManager.h"
#include "skins/SkinSetting.h"
#include "ui/UIGamePlay.h"
#include "ui/UIManager.h"
#include "ui/UIPreloading.h"
#include "ui/UIRowLayout.h"
#include "villa/RoomDataManager.h"
#include "villa/RoomItemConfig.h"
#include "villa/RoomSceneManager.h"
#include "villa/RoomSetting.h"

namespace rv {

RV_REGISTER_TYPE(UIMainMenu)

namespace {
constexpr const char* kButtonSound = "Common:button";
constexpr const char* kLevelTextKey = "2004";
constexpr const char* kPointName = "LevelPoint_";

void ButtonFeedback() {
    Common::PlaySoundEffect(kButtonSound);
    TUtility::Vibrate(1);
}

void SetActive(engine::Object* object, bool active) {
    if (object) object->SetActive(active);
}

// An unlocked, unowned item priced above 0 that `coins` pay for.
bool AffordableItem(const std::vector<std::shared_ptr<RoomItemConfig>>& items, int coins) {
    return std::any_of(items.begin(), items.end(), [coins](const std::shared_ptr<RoomItemConfig>& item) {
        // Free items are left out by the price test. With 100 coins an item at 100 counts and one
        // at 101 does not.
        return item && !item->IsLocked() && item->Price > 0 && item->Price <= coins &&
               !RoomSetting::IsItemOwned(item->Key());
    });
}
}  // namespace

// Layouts and by-name calls find fields and button handlers through these strings, so a name
// changed here must change there as well.
void UIMainMenu::Describe(engine::TypeBuilder<UIMainMenu>& b) {
    b.Field("Root_PlayerInfo", &UIMainMenu::Root_PlayerInfo)
        .Field("Btn_Debug", &UIMainMenu::Btn_Debug)
        .Field("Btn_QelloMore", &UIMainMenu::Btn_QelloMore)
        .Field("Btn_Visitor", &UIMainMenu::Btn_Visitor)
        .Field("Btn_Room", &UIMainMenu::Btn_Room)
        .Field("Label_ChapterIndex", &UIMainMenu::Label_ChapterIndex)
        .Field("Obj_LevelPoint", &UIMainMenu::Obj_LevelPoint)
        .Field("MainAtlas", &UIMainMenu::MainAtlas)
        .Field("RedPoint_Skin", &UIMainMenu::RedPoint_Skin)
        .Field("RedPoint_Visitor", &UIMainMenu::RedPoint_Visitor)
        .Field("RedPoint_Room", &UIMainMenu::RedPoint_Room)
        .Field("Root_VillaButtons", &UIMainMenu::Root_VillaButtons)
        .Field("Label_Level", &UIMainMenu::Label_Level)
        .Method("ButtonEvent_StartGame", &UIMainMenu::ButtonEvent_StartGame)
        .Method("ButtonEvent_Setting", &UIMainMenu::ButtonEvent_Setting)
        .Method("ButtonEvent_Share", &UIMainMenu::ButtonEvent_Share)
        .Method("ButtonEvent_Skin", &UIMainMenu::ButtonEvent_Skin)
        .Method("ButtonEvent_Villa", &UIMainMenu::ButtonEvent_Villa)
        .Method("ButtonEvent_Renter", &UIMainMenu::ButtonEvent_Renter)
        .Method("ButtonEvent_QelloMore", &UIMainMenu::ButtonEvent_QelloMore)
        .Method("ButtonEvent_GM_ClearData", &UIMainMenu::ButtonEvent_GM_ClearData)
        .Method("ButtonEvent_Debug", &UIMainMenu::ButtonEvent_Debug)
        .Method("Close", &UIMainMenu::Close);
}

UIMainMenu* UIMainMenu::Instance() {
    return SceneSingleton<UIMainMenu>::Get();
}

void UIMainMenu::SuperAwake() {
    SceneSingleton<UIMainMenu>::Set(*this);
    AdsManager::ShowBanner();
}

void UIMainMenu::SuperDestroy() {
    SceneSingleton<UIMainMenu>::Clear(*this);
}

void UIMainMenu::Start() {
    // The player info goes under the menu itself when the layout sets no root for it.
    UIManager::CreatPlayerInfoItem(Root_PlayerInfo ? Root_PlayerInfo.get() : &transform());
    ShowChapterProgress();
    SetActive(Btn_Debug.get(), GameSetting::Test_ShowGMTools());
    // Hidden whatever the settings are, while its handler stays registered by name.
    SetActive(Btn_QelloMore.get(), false);
    ShowReminderDots();
    ShowVillaButtons();
    ShowStartLevel();
}

// Labels the chapters from the current one on and builds one dot for each level of the current
// chapter. An empty catalogue or a level without a chapter leaves the row as the layout has it.
void UIMainMenu::ShowChapterProgress() {
    const auto catalogue = LevelSetting::Instance();
    const std::size_t count = catalogue->Levels().size();
    if (count == 0) {
        engine::Debug::LogError("UIMainMenu: the level catalogue is empty; no chapter progress");
        return;
    }
    // Past the last level every level is cleared: the last chapter shows full, not the first empty.
    const int stored = GameData::GetLevelIndex();
    const bool allCleared = stored >= static_cast<int>(count);
    // With 40 levels and 40 stored, position 39 is looked up, because 40 lies outside the
    // catalogue.
    const auto current = catalogue->GetLevelByIndex(allCleared ? static_cast<int>(count) - 1 : stored);
    const auto chapter = current ? catalogue->GetLevelChapter(*current) : nullptr;
    if (!chapter) {
        engine::Debug::LogError("UIMainMenu: the current level belongs to no chapter; no chapter progress");
        return;
    }
    for (std::size_t i = 0; i < Label_ChapterIndex.size(); ++i) {
        // The labels count on from the current chapter: with ChapterIndex 2, three labels read 3,
        // 4 and 5.
        if (engine::Text* label = Label_ChapterIndex[i].get())
            label->text = std::to_string(chapter->ChapterIndex + 1 + static_cast<int>(i));
    }

    const engine::Object* point = Obj_LevelPoint.get();
    if (!point) {
        engine::Debug::LogError("UIMainMenu: no level dot template (Obj_LevelPoint)");
        return;
    }
    // The copies join the template's own parent. The template is not added to levelPoints_, so it
    // takes no part in the centring.
    engine::Transform* row = point->transform().parent();
    engine::AssetDatabase& assets = gameObject().world().engine().assets();
    for (const auto& level : chapter->Levels) {
        if (!level) continue;
        engine::Object* dot = engine::Prefab::Instantiate(*point, row);
        if (!dot) {
            engine::Debug::LogError("UIMainMenu: a level dot cannot be made");
            continue;
        }
        dot->SetName(kPointName + std::to_string(level->Index + 1));
        // The current level itself still shows as open: at Index 12, the dots up to 11 are cleared
        // and 12 is not. When everything is cleared, current is only the last level, and
        // allCleared fills its dot too.
        const bool cleared = allCleared || level->Index < current->Index;
        const std::string name = MainAtlas + "#" + (cleared ? kClearedPointSprite : kOpenPointSprite);
        if (engine::Image* image = dot->GetComponent<engine::Image>()) {
            // A missing sprite is logged, and the dot stays in the row with the template's
            // picture.
            if (auto sprite = engine::Sprite::Load(assets, name)) {
                image->sprite = std::move(sprite);
            } else {
                engine::Debug::LogError("UIMainMenu: no level dot sprite '" + name + "'");
            }
        }
        dot->SetActive(true);
        levelPoints_.emplace_back(dot);
    }
    if (levelPoints_.empty()) return;
    float width = 0.0f;
    // The dots are copies of one template, so the first one's width stands for them all. Without a
    // rectangle it stays 0.
    if (auto* rect = levelPoints_.front()->GetComponent<engine::RectTransform>()) width = rect->rect().width;
    const auto n = static_cast<float>(levelPoints_.size());
    // Shares the space the dots leave free among the n - 1 gaps. In a row 600 wide, 10 dots of 40
    // would leave 200 for 9 gaps, about 22 each, before the upper limit applies. When the dots
    // need more than the row, the gap is 0 rather than negative, so they do not overlap. A single
    // dot skips the division by zero.
    const float gap = n > 1.0f ? std::clamp((kPointRowWidth - n * width) / (n - 1.0f), 0.0f, kMaxPointGap) : 0.0f;
    UIRowLayout::Center(levelPoints_, gap);
}

// Lit by any unowned skin the coins pay for, or by an affordable item among the RandomConfigs.
// Unlike those items, a skin priced 0 counts as well.
bool UIMainMenu::SkinDotLit(int coins) {
    const SkinManager* skins = SkinManager::Instance();
    if (skins) {
        for (const auto& skin : SkinSetting::Instance()->Skins) {
            if (skin && !skins->CheckSkinOwn(skin->Key()) && skin->Price <= coins) return true;
        }
    } else {
        engine::Debug::LogWarning("UIMainMenu: no skin collection; the skin dot looks at the pets only");
    }
    return AffordableItem(RoomSetting::Instance()->RandomConfigs, coins);
}

bool UIMainMenu::RoomDotLit(int coins) {
    return AffordableItem(RoomSetting::Instance()->NormalConfigs, coins);
}

// Without room data the dot stays unlit. CheckVisitorGet is asked only when CheckVisitorFull says
// no.
bool UIMainMenu::VisitorDotLit() {
    const RoomDataManager* rooms = RoomDataManager::Instance();
    return rooms && !rooms->CheckVisitorFull() && rooms->CheckVisitorGet();
}

// The comparison is strict: with a stored index equal to kRoomLevelIndex the button is still
// hidden, and it appears one level later.
bool UIMainMenu::ShowsRoomButton(GameModeType mode, int levelIndex) {
    return HasVilla(mode) && levelIndex > kRoomLevelIndex;
}

bool UIMainMenu::ShowsVisitorButton(GameModeType mode, int levelIndex) {
    return HasVilla(mode) && levelIndex > kVisitorLevelIndex;
}

// Until the last level is cleared this is the stored index. After that the last played position is
// used, and one past the end starts over at 0. With 40 levels, index 12 gives 12; index 40 gives 7
// when the last play is 7, and 0 when it is 40.
int UIMainMenu::NextLevelPosition() {
    const auto count = static_cast<int>(LevelSetting::Instance()->Levels().size());
    const int index = GameData::GetLevelIndex();
    if (index < count) return index;
    const int last = GameData::GetLevelLastPlay();
    return last >= count ? 0 : last;
}

void UIMainMenu::ShowReminderDots() {
    // The dots only ever switch on: they start as the layout has them.
    const int coins = GameData::GetCoin();
    if (SkinDotLit(coins)) SetActive(RedPoint_Skin.get(), true);
    if (RoomDotLit(coins)) SetActive(RedPoint_Room.get(), true);
    if (VisitorDotLit()) SetActive(RedPoint_Visitor.get(), true);
}

void UIMainMenu::ShowVillaButtons() {
    const GameModeType mode = GameData::ABGameType();
    const int index = GameData::GetLevelIndex();
    // Both buttons are switched before the row is collected, because the loop below goes by their
    // active state.
    SetActive(Btn_Room.get(), ShowsRoomButton(mode, index));
    SetActive(Btn_Visitor.get(), ShowsVisitorButton(mode, index));
    engine::Transform* row = Root_VillaButtons.get();
    if (!row) return;
    std::vector<engine::Ref<engine::Object>> shown;
    for (int i = 0; i < row->childCount(); ++i) {
        engine::Object& button = row->GetChild(i)->gameObject();
        if (button.activeSelf()) shown.emplace_back(&button);
    }
    // Only the visible buttons are placed, so a hidden one leaves no hole in the row.
    UIRowLayout::Center(shown, kVillaButtonGap);
}

void UIMainMenu::ShowStartLevel() {
    engine::Text* label = Label_Level.get();
    if (!label) return;
    // Outside the villa modes the menu lies over the level it starts.
    std::shared_ptr<LevelConfig> level = HasVilla(GameData::ABGameType()) ? nullptr : GameManager::CurrentLevel;
    // Used in the villa modes, or when no level is loaded. It asks for the same position as the
    // next start, and if the catalogue has no level there the label is left empty.
    if (!level) level = LevelSetting::Instance()->GetLevelByIndex(NextLevelPosition());
    label->text = level ? LocalizationSetting::GetStringFormat(kLevelTextKey, level->Index + 1) : std::string();
}

void UIMainMenu::ButtonEvent_StartGame() {
    ButtonFeedback();
    UIManager* manager = UIManager::Instance();
    if (!manager) {
        engine::Debug::LogError("UIMainMenu: no window manager to start the level");
        return;
    }
    // Closed only after the window manager is known to exist; otherwise the player would be left
    // without a menu.
    Close();
    // Set before either window opens, because the HUD reads and clears it in its Start.
    UIGamePlay::GameLevelStartType = LevelStartType::MainStart;
    // In the villa modes the menu does not lie over a level, so one has to be loaded first.
    // Otherwise the level is already there and only its HUD is missing.
    if (HasVilla(GameData::ABGameType())) {
        manager->OpenWindow<UIPreloading>(EUIName::Preloading,
                                          [](UIPreloading& loading) { loading.OpenLevel(nullptr); });
    } else {
        manager->OpenWindow(EUIName::GamePlay);
    }
}

void UIMainMenu::ButtonEvent_Setting() {
    ButtonFeedback();
    OpenScreen(EUIName::Setting);
}

void UIMainMenu::ButtonEvent_Share() {
    ButtonFeedback();
    UIManager::GameShare();
}

void UIMainMenu::ButtonEvent_Skin() {
    ButtonFeedback();
    OpenScreen(EUIName::Skin);
}

void UIMainMenu::ButtonEvent_Villa() {
    ButtonFeedback();
    UIManager* manager = UIManager::Instance();
    RoomSceneManager* villa = RoomSceneManager::Instance();
    // Everything is checked before CloseAllWindow, so the menu stays open when a part is missing.
    // The message names the room controller if that is what is absent, and the room screen in the
    // other cases.
    if (!manager || !villa || !manager->HasWindow(EUIName::Room)) {
        ComingSoon(villa ? "the room screen" : "the villa's room controller");
        return;
    }
    manager->CloseAllWindow();
    villa->ChangeOpenMode(RoomSceneManager::EOpenMode::Normal, true);
}

void UIMainMenu::ButtonEvent_Renter() {
    ButtonFeedback();
    OpenScreen(EUIName::RoomVisitor);
}

void UIMainMenu::ButtonEvent_QelloMore() {
    ButtonFeedback();
    ZephUtils::CallAction_Void(kQelloMoreAction, "");
}

// Wipes every stored preference, including the launch window's first-play mark, so the next launch
// counts as a first play. Values already held in memory are not reset here.
void UIMainMenu::ButtonEvent_GM_ClearData() {
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
}

void UIMainMenu::ButtonEvent_Debug() {
    OpenScreen(EUIName::Test);
}

// Common path of the buttons that replace the menu with another window. The target is looked up
// before the windows are closed, so an absent one only shows a message over the open menu.
void UIMainMenu::OpenScreen(EUIName screen) {
    UIManager* manager = UIManager::Instance();
    if (!manager || !manager->HasWindow(screen)) {
        ComingSoon("the window '" + std::string(ToString(screen)) + "'");
        return;
    }
    manager->CloseAllWindow();
    // A screen that cannot be built (logged) brings the menu back rather than leave nothing to press.
    if (!manager->OpenWindow(screen)) manager->OpenWindow(EUIName::MainMenu);
}

// The log names the missing part, while the player sees one general localized message. Without a
// window manager only the log line remains.
void UIMainMenu::ComingSoon(const std::string& what) {
    engine::Debug::Log("UIMainMenu: " + what + " is not available yet; the menu stays open");
    if (UIManager* manager = UIManager::Instance())
        manager->CreatFloatingTips(LocalizationSetting::GetString(kComingSoonKey));
}

}  // namespace rv
