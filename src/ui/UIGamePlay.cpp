/*
 * Runs the in-level HUD from the start of a level to its result window. Start connects to the
 * GameManager's signals, builds the stage points and starts the game; from then on the signals
 * move the HUD forward. OnGameOver ignores a win before the last stage, and otherwise stores a
 * win, closes the HUD and opens the result, with a skin offer first when there is one. The static
 * start type carries the reason for a run from whoever launches it to the next Start, so it has to
 * be set before that HUD starts. Ad callbacks may outlive the HUD and therefore use static state
 * or a checked Ref.
 */
#include "ui/UIGamePlay.h"

#include <string_view>
#include <utility>

#include "ads/AdsManager.h"
#include "core/GameData.h"
#include "core/SceneSingleton.h"
#include "core/TUtility.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/AssetPrefetcher.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Prefab.h"
#include "engine/trace/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/GameManager.h"
#include "level/LevelConfig.h"
#include "level/LevelDataManager.h"
#include "level/LevelSetting.h"
#include "localization/LocalizationSetting.h"
#include "platform/Common.h"
#include "skins/SkinConfig.h"
#include "skins/SkinManager.h"
#include "telemetry/KorvathHelper.h"
#include "telemetry/SocialEventHelper.h"
#include "ui/UIGameOver.h"
#include "ui/UIManager.h"
#include "ui/UIPreloading.h"
#include "ui/UIRowLayout.h"
#include "ui/UISkinUnlock.h"

namespace rv {

RV_REGISTER_TYPE(UIGamePlay)

LevelStartType UIGamePlay::GameLevelStartType = LevelStartType::None;
LevelStartType UIGamePlay::lastStartType = LevelStartType::None;

namespace {

constexpr const char* kButtonSound = "Common:button";
constexpr const char* kPointName = "LevelPoint";
constexpr float kPointSpacing = 14.0f;  // between stage points

// Switches the whole object the component sits on, not just the component. An empty Ref is
// skipped, so a layout may leave a button out.
template <class T>
void SetActive(const engine::Ref<T>& ref, bool active) {
    if (T* target = ref.get()) target->gameObject().SetActive(active);
}

// Overload for a plain object pointer, so that the result of TipsPanel(), which can be null, is
// passed straight in.
void SetActive(engine::Object* obj, bool active) {
    if (obj) obj->SetActive(active);
}

void PlayButtonFeedback() {
    Common::PlaySoundEffect(kButtonSound);
    TUtility::Vibrate(1);
}

// A borrowed pointer: GameManager::CurrentLevel stays the owner. It can be null, and the callers
// test it before use.
const LevelConfig* CurrentLevel() {
    return GameManager::CurrentLevel.get();
}

}  // namespace

// The strings are the names that saved layouts and by-name calls use, so renaming one here cuts it
// off from that data even though the code still builds.
void UIGamePlay::Describe(engine::TypeBuilder<UIGamePlay>& b) {
    b.Field("Obj_LevelPoint", &UIGamePlay::Obj_LevelPoint)
        .Field("Root_LevelPoint", &UIGamePlay::Root_LevelPoint)
        .Field("m_Atlas", &UIGamePlay::m_Atlas)
        .Field("Btn_Skip", &UIGamePlay::Btn_Skip)
        .Field("Btn_Replay", &UIGamePlay::Btn_Replay)
        .Field("Btn_Hint", &UIGamePlay::Btn_Hint)
        .Field("Label_Level", &UIGamePlay::Label_Level)
        .Field("Label_Tips", &UIGamePlay::Label_Tips)
        .Field("Im_Tips", &UIGamePlay::Im_Tips)
        .Method("ButtonEvent_Skip", &UIGamePlay::ButtonEvent_Skip)
        .Method("ButtonEvent_Hint", &UIGamePlay::ButtonEvent_Hint)
        .Method("ButtonEvent_Replay", &UIGamePlay::ButtonEvent_Replay)
        .Method("Close", &UIGamePlay::Close);
}

UIGamePlay* UIGamePlay::Instance() {
    return SceneSingleton<UIGamePlay>::Get();
}

// Without a level the Index counts as 0, so the id is 1001, the same as for the first level. Index
// 4 gives 1005.
int UIGamePlay::TrackLevelId() {
    const LevelConfig* level = CurrentLevel();
    return (level ? level->Index : 0) + kTrackLevelIdBase;
}

void UIGamePlay::SuperAwake() {
    SceneSingleton<UIGamePlay>::Set(*this);
}

// Disconnecting here covers a HUD that is destroyed without Close(): the handlers hold a bare this
// and must not be called once the object is gone.
void UIGamePlay::SuperDestroy() {
    StopListening();
    SceneSingleton<UIGamePlay>::Clear(*this);
}

// The order of steps matters. The handlers and the stage points are in place before GameStart, so
// a signal raised inside it finds both, and the tip panel and buttons are hidden only after it.
void UIGamePlay::Start() {
    // A mechanic that begins inside GameStart asks for its tip before the panel is set up and hidden:
    // the request is kept and served once the start is over.
    starting_ = true;
    KorvathHelper::LevelOpen();
    // The windows of the level's end read their pictures in the background while it is played.
    if (engine::Engine* e = engine::Engine::Current()) {
        engine::AssetPrefetcher& prefetcher = engine::AssetPrefetcher::Of(*e);
        for (const char* window : {"UI/GameOver", "UI/SkinUnlock"}) prefetcher.PrefetchPrefab(window);
    }
    GameManager* manager = GameManager::Instance();
    if (manager) {
        Listen(*manager);
    } else {
        engine::Debug::LogError("UIGamePlay: the scene has no level controller; no stage starts");
    }
    UIManager::CreatPlayerInfoItem(&transform());
    // Without a controller the count is 0, and CreateLevelPoints then returns without a further
    // error.
    CreateLevelPoints(manager ? manager->TotalIndex() : 0);
    if (!CurrentLevel())
        engine::Debug::LogError("UIGamePlay: no current level; its number and tip stay empty");
    // Index counts from 0 and the player's numbers from 1: Index 6 is shown as level 7.
    if (engine::Text* label = Label_Level.get(); label && CurrentLevel())
        label->text = LocalizationSetting::GetStringFormat(kLevelTextKey, CurrentLevel()->Index + 1);
    if (manager) manager->GameStart();
    ShowLevelTexts();

    // From here the panel and the three buttons wait for ShowTips, the one place that switches
    // them on again. In a level whose mechanic asks for no tip they stay hidden.
    SetActive(TipsPanel(), false);
    SetActive(Btn_Skip, false);
    SetActive(Btn_Replay, false);
    SetActive(Btn_Hint, false);

    KorvathHelper::LevelStart(GameLevelStartType);
    // Two start kinds, both replays after a failure, count as a restart. A run begun with the
    // HUD's own replay button (GamePlayReplay) is reported as a level start.
    const bool restart = GameLevelStartType == LevelStartType::FailAutoReplay ||
                         GameLevelStartType == LevelStartType::FailClickReplay;
    if (restart) {
        SocialEventHelper::TrackLevelRestart(TrackLevelId(), -1);
    } else {
        SocialEventHelper::TrackLevelStart(TrackLevelId(), -1);
    }

    // Copied before the reset two lines below, because UpdateLevelIndex still needs the start kind
    // when the run ends. The reset keeps a later run that sets no reason from inheriting this one.
    lastStartType = GameLevelStartType;
    // This start kind has the hint granted from the outset. The flag must be set before the
    // pending tip is served, since ShowTips reads it to choose between giving the hint and
    // offering it.
    b_IsShowHint = GameLevelStartType == LevelStartType::GameOverHintReplay;
    GameLevelStartType = LevelStartType::None;
    starting_ = false;
    // Reading and clearing in one step serves the request once. starting_ must already be false,
    // or ShowTips would only queue the request again.
    if (std::exchange(tipsPending_, false)) ShowTips();
}

// The ids returned by Connect are kept because StopListening needs them to remove exactly these
// handlers.
void UIGamePlay::Listen(GameManager& manager) {
    manager_ = &manager;
    levelStartConnection_ = manager.OnLevelStart.Connect([this] { OnLevelStart(); });
    levelModeOverConnection_ = manager.OnLevelModeOver.Connect([this] { OnLevelModeOver(); });
    gameOverConnection_ = manager.OnGameOver.Connect([this](bool win) { OnGameOver(win); });
}

// Can run twice, from Close and again from SuperDestroy: the reset at the end leaves manager_
// empty, so the second call disconnects nothing.
void UIGamePlay::StopListening() {
    if (GameManager* manager = manager_.get()) {
        manager->OnLevelStart.Disconnect(levelStartConnection_);
        manager->OnLevelModeOver.Disconnect(levelModeOverConnection_);
        manager->OnGameOver.Disconnect(gameOverConnection_);
    }
    manager_.reset();
}

// The level's mode picks both the text and the picture: mode 5 reads the text with key "3005" and
// the sprite "tips_icon_5" of the atlas.
void UIGamePlay::ShowLevelTexts() {
    const LevelConfig* level = CurrentLevel();
    if (!level) return;
    const int mode = static_cast<int>(level->Mode);
    if (engine::Text* label = Label_Tips.get())
        label->text = LocalizationSetting::GetString(std::to_string(mode + kTipsKeyBase));
    engine::Image* icon = Im_Tips.get();
    if (!icon) return;
    if (m_Atlas.empty()) {
        engine::Debug::LogError("UIGamePlay: no tip atlas (m_Atlas)");
        return;
    }
    const std::string name = m_Atlas + "#" + kTipsIconPrefix + std::to_string(mode);
    // When the sprite cannot be loaded, the error is logged and the icon keeps the picture it had.
    if (auto sprite = engine::Sprite::Load(gameObject().world().engine().assets(), name)) {
        icon->sprite = std::move(sprite);
    } else {
        engine::Debug::LogError("UIGamePlay: no tip icon '" + name + "'");
    }
}

// The panel has no field of its own. It is taken to be the parent object of the tip label, or of
// the tip icon when the label is missing or has no parent; null when neither leads to one.
engine::Object* UIGamePlay::TipsPanel() const {
    for (const engine::Component* part : {static_cast<const engine::Component*>(Label_Tips.get()),
                                          static_cast<const engine::Component*>(Im_Tips.get())}) {
        if (part && part->transform().parent()) return &part->transform().parent()->gameObject();
    }
    return nullptr;
}

void UIGamePlay::CreateLevelPoints(int count) {
    if (count <= 0) return;
    engine::Transform* root = Root_LevelPoint.get();
    const engine::Object* point = Obj_LevelPoint.get();
    if (!root || !point) {
        engine::Debug::LogError(
            "UIGamePlay: no stage point template or parent (Obj_LevelPoint, Root_LevelPoint)");
        return;
    }
    for (int i = 0; i < count; ++i) {
        engine::Object* obj = engine::Prefab::Instantiate(*point, root);
        if (!obj) {
            engine::Debug::LogError("UIGamePlay: stage point " + std::to_string(i) + " cannot be made");
            continue;
        }
        obj->SetName(kPointName + std::to_string(i));
        // A copy takes over the template's state, so it is switched on here in case the layout
        // keeps the template hidden.
        obj->SetActive(true);
        // The first child is the mark of a reached stage. It starts hidden, and OnLevelStart
        // switches it on.
        if (obj->transform().childCount() > 0) obj->transform().GetChild(0)->gameObject().SetActive(false);
        levelPoints_.emplace_back(obj);
    }
    LayOutLevelPoints();
}

void UIGamePlay::LayOutLevelPoints() {
    UIRowLayout::Center(levelPoints_, kPointSpacing);
}

// Shows the tip and, with it, the buttons. Once the hint is granted it is activated at once, and
// the skip and hint offers stay hidden; otherwise both are offered. Replay is shown in either
// case.
void UIGamePlay::ShowTips() {
    if (starting_) {
        tipsPending_ = true;
        return;
    }
    b_IsShowTips = true;
    // A tip still waiting to go after an earlier touch stays for its own touch.
    if (hideTips_.IsRunning()) StopCoroutine(hideTips_);
    SetActive(TipsPanel(), true);
    SetActive(Btn_Replay, true);
    if (b_IsShowHint) {
        if (GameManager* manager = manager_.get()) manager->ActiveHint();
        SetActive(Btn_Hint, false);
        SetActive(Btn_Skip, false);
    } else {
        SetActive(Btn_Hint, true);
        SetActive(Btn_Skip, true);
    }
}

// Waits for the first touch while a tip is up. The touch does not hide the panel itself but starts
// the delayed hiding.
void UIGamePlay::Update() {
    if (!b_IsShowTips) return;
    const engine::Object* panel = TipsPanel();
    if (!panel || !panel->activeSelf() || engine::Input::touchCount() < 1) return;
    // Cleared before the coroutine starts, so a finger that stays down over the next frames does
    // not start a second one.
    b_IsShowTips = false;
    hideTips_ = StartCoroutine(HideTipsLater());
}

// Keeps the tip readable for one more second after the touch. ShowTips can stop it through
// hideTips_ in that time, so a new tip is not hidden by the old countdown.
engine::Routine UIGamePlay::HideTipsLater() {
    co_await engine::WaitForSeconds(kTipsHideDelay);
    SetActive(TipsPanel(), false);
}

// Lights the mark of the stage that begins. Marks of earlier stages stay lit, because nothing here
// switches them off: when index 2 starts after 0 and 1, three points are lit.
void UIGamePlay::OnLevelStart() {
    const GameManager* manager = manager_.get();
    if (!manager) return;
    const int index = manager->NowIndex();
    // Also covers a HUD whose points were not built, where the list is empty and every index is
    // out of range.
    if (index < 0 || index >= static_cast<int>(levelPoints_.size())) return;
    engine::Object* point = levelPoints_[static_cast<std::size_t>(index)].get();
    if (point && point->transform().childCount() > 0)
        point->transform().GetChild(0)->gameObject().SetActive(true);
}

// Replay is left as it is, so it can still be pressed after the skip and hint offers are gone.
void UIGamePlay::OnLevelModeOver() {
    SetActive(Btn_Skip, false);
    SetActive(Btn_Hint, false);
}

// A loss ends the level at any stage, a win only when the controller reports the end. In a level
// of three stages, a win before that returns early and the HUD stays open for the next one.
void UIGamePlay::OnGameOver(bool isWin) {
    const GameManager* manager = manager_.get();
    const bool isEnd = manager && manager->IsEnd();
    const LevelConfig* level = CurrentLevel();
    bool firstClear = false;
    if (isWin && isEnd) {
        // Has to be worked out before UpdateLevelIndex moves the stored progress. Clearing Index 4
        // with 4 stored is a first clear; with 6 stored it is a replay of an old level.
        firstClear = level && level->Index >= GameData::GetLevelIndex();
        UpdateLevelIndex();
    }
    if (isWin && !isEnd) return;

    // Close also empties manager_, so what is needed from the controller has been read above.
    Close();
    engine::Trace::Event("level_end",
                         {{"level", level ? level->Index : 0}, {"win", isWin}, {"firstClear", firstClear}});
    // The level the result window's next step opens (or this one again) is read while it shows.
    if (engine::Engine* e = engine::Engine::Current()) {
        if (const std::string next = UIPreloading::CurrentLevelScene(); !next.empty())
            UIPreloading::PrefetchLevelStart(*e, next);
        // In the villa's modes "Main" (and some wins) lead home: the villa and its menu are read too.
        if (HasVilla(GameData::ABGameType())) {
            UIPreloading::PrefetchLevelStart(*e, UIPreloading::kHouseScene);
            engine::AssetPrefetcher::Of(*e).PrefetchPrefab("UI/MainMenu");
        }
    }
    // A win sends no complete event here because UpdateLevelIndex has already sent it.
    if (isWin) {
        KorvathHelper::LevelEnd(LevelEndType::Win);
    } else {
        SocialEventHelper::TrackLevelFail(TrackLevelId(), -1);
        KorvathHelper::LevelEnd(LevelEndType::Fail);
    }

    std::shared_ptr<SkinConfig> skin = isWin ? UnownedLevelSkin() : nullptr;
    UIManager* windows = UIManager::Instance();
    if (skin && windows) {
        const auto offer = windows->OpenWindow<UISkinUnlock>(EUIName::SkinUnlock, [&](UISkinUnlock& w) {
            // The result window waits for the offer to close. The two flags are captured by value
            // and OpenGameOver is static, so the callback does not need the HUD, which is closed
            // by then.
            w.OnCloseOpen = [isWin, firstClear] { OpenGameOver(isWin, firstClear); };
            w.Open(skin, true);
        });
        if (offer) return;
        // Without the offer the result must still come.
    }
    OpenGameOver(isWin, firstClear);
}

// Also returns null when ownership cannot be checked, so in doubt no skin is offered and the
// result window follows directly.
std::shared_ptr<SkinConfig> UIGamePlay::UnownedLevelSkin() {
    const LevelConfig* level = CurrentLevel();
    if (!level || !level->LevelSkin) return nullptr;
    // The level holds its skin as a more general asset type. The cast gives null for another kind
    // of asset, which is logged by name.
    auto skin = std::dynamic_pointer_cast<SkinConfig>(level->LevelSkin);
    if (!skin) {
        engine::Debug::LogError("UIGamePlay: the level's LevelSkin '" + level->LevelSkin->assetName() +
                                "' is not a SkinConfig");
        return nullptr;
    }
    const SkinManager* skins = SkinManager::Instance();
    if (!skins) {
        engine::Debug::LogError("UIGamePlay: no skin collection; the level's skin is not offered");
        return nullptr;
    }
    return skins->CheckSkinOwn(skin->Key()) ? nullptr : skin;
}

// Reached either straight from OnGameOver or later from the skin offer's callback, so it takes
// what it needs as arguments.
void UIGamePlay::OpenGameOver(bool win, bool firstClear) {
    UIManager* windows = UIManager::Instance();
    if (!windows) {
        engine::Debug::LogError("UIGamePlay: no window manager to open the result window");
        return;
    }
    windows->OpenWindow<UIGameOver>(EUIName::GameOver, [&](UIGameOver& w) { w.Open(win, firstClear); });
}

// Shared by a real win and a paid skip, which therefore counts as a clear. With 50 levels,
// clearing Index 10 passes 11 on as both the level index and the last play. Clearing Index 49
// passes 50, one past the last position, and sets the last play to 0.
void UIGamePlay::UpdateLevelIndex() {
    const LevelConfig* level = CurrentLevel();
    if (!level) {
        engine::Debug::LogError("UIGamePlay.UpdateLevelIndex: no current level");
        return;
    }
    if (LevelDataManager* data = LevelDataManager::Instance()) {
        data->SetLevelClear(level->Index);
    } else {
        // Missing statistics do not stop the progress below from being stored.
        engine::Debug::LogError("UIGamePlay.UpdateLevelIndex: no level statistics; the clear is not counted");
    }
    const auto catalogue = LevelSetting::Instance();
    const int count = static_cast<int>(catalogue->Levels().size());
    if (level->Index + 1 < count) {
        const auto next = catalogue->GetLevelByIndex(level->Index + 1);
        GameData::SetLevelIndex(next ? next->Index : level->Index + 1);
        GameData::SetLevelLastPlay(level->Index + 1);
    } else {
        // Tested before SetLevelIndex(count) overwrites the value: it holds only while the stored
        // index has not passed the last level, so replaying that level later does not report
        // completion again.
        if (GameData::GetLevelIndex() <= level->Index) SocialEventHelper::TrackAllLevelsComplete();
        GameData::SetLevelIndex(count);
        GameData::SetLevelLastPlay(0);
        // lastStartType is the kind of the run now ending, as GameLevelStartType was reset when it
        // began. A replay chosen after a win leaves the clear times alone.
        if (lastStartType != LevelStartType::WinReplay) GameData::SetLevelClearTimes(false);
    }
    SocialEventHelper::TrackLevelComplete(TrackLevelId(), -1);
}

// The callback captures nothing and works on static state alone, so it still does its work if the
// HUD is gone when the video ends. An unearned reward changes nothing.
void UIGamePlay::ButtonEvent_Skip() {
    PlayButtonFeedback();
    AdsManager::ShowRewardAds(ERewardVideoType::GamePlaySkip, nullptr, [](bool earned) {
        if (!earned) return;
        // Progress moves on first, because OpenLevel(nullptr) names no level and goes by the
        // player's stored progress.
        UpdateLevelIndex();
        KorvathHelper::LevelEnd(LevelEndType::GamePlaySkip);
        GameLevelStartType = LevelStartType::GamePlaySkip;
        if (UIManager* windows = UIManager::Instance())
            windows->OpenWindow<UIPreloading>(EUIName::Preloading,
                                              [](UIPreloading& loading) { loading.OpenLevel(nullptr); });
    });
}

void UIGamePlay::ButtonEvent_Hint() {
    PlayButtonFeedback();
    AdsManager::ShowRewardAds(ERewardVideoType::GamePlayHint, nullptr,
                              [self = engine::Ref<UIGamePlay>(this)](bool earned) {
                                  UIGamePlay* hud = self.get();
                                  if (!earned || !hud) return;
                                  // Remembered for the rest of the run, so a tip of a later stage
                                  // activates its hint at once without another video.
                                  hud->b_IsShowHint = true;
                                  SetActive(hud->Btn_Hint, false);
                                  if (GameManager* manager = hud->manager_.get()) manager->ActiveHint();
                              });
}

// Giving up is reported as a failed level before the same level is loaded again. Unlike skip, it
// passes CurrentLevel explicitly, since progress has not moved.
void UIGamePlay::ButtonEvent_Replay() {
    PlayButtonFeedback();
    SocialEventHelper::TrackLevelFail(TrackLevelId(), -1);
    KorvathHelper::LevelEnd(LevelEndType::GamePlayReplay);
    GameLevelStartType = LevelStartType::GamePlayReplay;
    if (UIManager* windows = UIManager::Instance())
        windows->OpenWindow<UIPreloading>(
            EUIName::Preloading, [](UIPreloading& loading) { loading.OpenLevel(GameManager::CurrentLevel); });
    // Asked for after the loading screen has been opened and without callbacks, so the replay does
    // not depend on how the ad turns out.
    AdsManager::ShowInterstitial(EInterstitialType::GamePlayReplay, nullptr, nullptr);
}

void UIGamePlay::Close() {
    UIWindowBase::Close();
    StopListening();
}

}  // namespace rv
