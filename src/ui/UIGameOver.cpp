/*
 * Presents a level's result and decides where the player goes next. Open stores the result, runs
 * OpenWin or OpenLose, then requests the interstitial whose callbacks stop and restart game time.
 * After a win Co_Coin pays, waits, and leads to CheckPopWin directly or through the skin window; a
 * villa trip chosen there waits in GoNextEvent until ButtonEvent_Continue runs it. After a loss
 * Update counts down to a replay. Paths that load a level set UIGamePlay::GameLevelStartType
 * before calling LoadLevel. Callbacks that may outlive the window hold a Ref and test it.
 */
#include "ui/UIGameOver.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "ads/AdsManager.h"
#include "core/GameData.h"
#include "core/TUtility.h"
#include "engine/anim/Animation.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/GameManager.h"
#include "level/LevelConfig.h"
#include "level/LevelSetting.h"
#include "level/NCUtils.h"
#include "platform/Common.h"
#include "platform/ZephUtils.h"
#include "skins/SkinConfig.h"
#include "skins/SkinManager.h"
#include "skins/SkinSetting.h"
#include "telemetry/KorvathHelper.h"
#include "telemetry/VessaTrack.h"
#include "ui/UIGamePlay.h"
#include "ui/UIManager.h"
#include "ui/UIPreloading.h"
#include "ui/UISkinUnlock.h"
#include "villa/RoomAreaConfig.h"
#include "villa/RoomDataManager.h"
#include "villa/RoomSetting.h"

namespace rv {

RV_REGISTER_TYPE(UIGameOver)

namespace {
constexpr const char* kButtonSound = "Common:button";
constexpr const char* kWinSound = "Common:win";
constexpr const char* kFailSound = "Common:fail";
// Delay and fill add up to 1 s, the same as kCoinDelaySeconds, so the bar is due to finish at
// about the time the skin offer opens. Changing one of the three shifts that meeting point.
constexpr float kSkinBarDelay = 0.5f;
constexpr float kSkinBarSeconds = 0.5f;
constexpr float kCoinDelaySeconds = 1.0f;
constexpr float kHintLightStepSeconds = 0.5f;
constexpr float kHintLightFlySeconds = 1.0f;
constexpr float kHintLightStartScale = 0.6f;

bool IsMode(GameModeType mode) {
    return GameData::ABGameType() == mode;
}

void ButtonFeedback() {
    Common::PlaySoundEffect(kButtonSound);
    TUtility::Vibrate(1);
}

// A null target is skipped, so a layout may leave the reference unassigned; SetText follows the
// same rule.
void SetActive(engine::Object* object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(engine::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}

// Plays the default clip of the object's Animation, when it has one.
void PlayDefaultAnimation(engine::Object& object) {
    if (engine::Animation* animation = object.GetComponent<engine::Animation>()) animation->Play();
}

// Loads a level through the loading screen; null loads the player's current level.
void LoadLevel(std::shared_ptr<LevelConfig> config) {
    UIManager* manager = UIManager::Instance();
    if (!manager) {
        engine::Debug::LogError("UIGameOver: no window manager to open the loading screen");
        return;
    }
    // The callback owns config, so the level stays alive until the loading screen receives it,
    // even if the result window is gone by then.
    manager->OpenWindow<UIPreloading>(
        EUIName::Preloading,
        [config = std::move(config)](UIPreloading& loading) { loading.OpenLevel(config); });
}
}  // namespace

void UIGameOver::Describe(engine::TypeBuilder<UIGameOver>& b) {
    b.Field("Root_Win", &UIGameOver::Root_Win)
        .Field("Root_Lose", &UIGameOver::Root_Lose)
        .Field("HintLightTrans", &UIGameOver::HintLightTrans)
        .Field("LightEndTrans", &UIGameOver::LightEndTrans)
        .Field("Label_Coin", &UIGameOver::Label_Coin)
        .Field("Label_MoreCoin", &UIGameOver::Label_MoreCoin)
        .Field("Label_CountDown", &UIGameOver::Label_CountDown)
        .Field("Im_CountDown", &UIGameOver::Im_CountDown)
        .Field("Label_SkinProgress", &UIGameOver::Label_SkinProgress)
        .Field("Im_SkinProgress", &UIGameOver::Im_SkinProgress)
        .Field("Im_SkinIcon", &UIGameOver::Im_SkinIcon)
        .Field("Btn_TimeScaleMask", &UIGameOver::Btn_TimeScaleMask)
        .Field("Btn_Hint", &UIGameOver::Btn_Hint)
        .Field("Btn_Skip", &UIGameOver::Btn_Skip)
        .Field("Btn_MoreCoin", &UIGameOver::Btn_MoreCoin)
        .Method("ButtonEvent_MoreCoin", &UIGameOver::ButtonEvent_MoreCoin)
        .Method("ButtonEvent_Replay", &UIGameOver::ButtonEvent_Replay)
        .Method("ButtonEvent_Continue", &UIGameOver::ButtonEvent_Continue)
        .Method("ButtonEvent_Skip", &UIGameOver::ButtonEvent_Skip)
        .Method("ButtonEvent_Hint", &UIGameOver::ButtonEvent_Hint)
        .Method("ButtonEvent_GiveUpSkip", &UIGameOver::ButtonEvent_GiveUpSkip)
        .Method("ButtonEvent_Main", &UIGameOver::ButtonEvent_Main)
        .Method("ButtonEvent_Rate", &UIGameOver::ButtonEvent_Rate)
        .Method("ButtonEvent_Share", &UIGameOver::ButtonEvent_Share)
        .Method("ButtonEvent_Rank", &UIGameOver::ButtonEvent_Rank)
        .Method("ButtonEvent_ResetTimeScale", &UIGameOver::ButtonEvent_ResetTimeScale)
        .Method("Close", &UIGameOver::Close);
}

// The order matters: b_IsWin, Is_UpdateLevelIndex and level_ must be set before OpenWin or
// OpenLose, which read them directly and through the routines they start.
void UIGameOver::Open(bool win, bool updateLevelIndex) {
    // The bar is created before the mask is moved last; the other way round it could end up above
    // the mask.
    UIManager::CreatPlayerInfoItem(&transform());
    // The mask stays above everything, the player-info bar included.
    if (engine::Button* mask = Btn_TimeScaleMask.get()) mask->transform().SetAsLastSibling();
    SetActive(Root_Win.get(), win);
    SetActive(Root_Lose.get(), !win);
    b_IsWin = win;
    Is_UpdateLevelIndex = updateLevelIndex;
    // Hides the mask alone and leaves the time scale as it is, which is why SetTimeScaleMask is
    // separate from SetTimeScale.
    SetTimeScaleMask(false);

    // The shared pointer keeps this level for the payout and the villa rule even if CurrentLevel
    // changes later. The replay paths read CurrentLevel again instead.
    level_ = GameManager::CurrentLevel;
    if (!level_) engine::Debug::LogError("UIGameOver.Open: no current level; the result pays nothing");

    if (win) {
        OpenWin();
    } else {
        OpenLose();
    }

    // Both advert callbacks can run after the window is destroyed, so they capture this Ref rather
    // than the raw pointer.
    const engine::Ref<UIGameOver> self(this);
    AdsManager::ShowInterstitial(
        win ? EInterstitialType::GameWin : EInterstitialType::GameFail,
        [self] {
            if (UIGameOver* window = self.get()) window->SetTimeScale(true);
        },
        [self] {
            // The window may have gone while the advert played: game time runs again all the same.
            if (UIGameOver* window = self.get()) {
                window->SetTimeScale(false);
            } else {
                engine::Time::SetTimeScale(1.0f);
            }
        });

    VessaTrack::LevelComplete();
    Common::PlaySoundEffect(win ? kWinSound : kFailSound);
}

// Fills in the win side and starts its routines. A missing level counts as 0 coins; a level with
// Money 50 shows 50 and, for the video offer, 200.
void UIGameOver::OpenWin() {
    const int money = level_ ? level_->Money : 0;
    SetText(Label_Coin.get(), std::to_string(money));
    SetText(Label_MoreCoin.get(), std::to_string(money * kMoreCoinFactor));
    // Co_Coin can start before the skin is settled, because it reads b_IsUnlockSkin only after its
    // waits, when the code below has already set it.
    StartCoroutine(Co_Coin());

    // This must come before AddProgress: it picks m_CurrentSkin and records the old progress from
    // which the bar moves.
    const bool panelShown = ShowSkinPanel();
    // A win that does not update the level index still shows the panel, but adds nothing to the
    // bar.
    if (panelShown && Is_UpdateLevelIndex && level_ && level_->AddSkinProgress > 0) {
        // Needs no null check, since ShowSkinPanel returns true only when the skin collection
        // exists.
        SkinManager* skins = SkinManager::Instance();
        const int newProgress = skins->AddProgress(level_->AddSkinProgress);
        StartCoroutine(Co_SkinProgress(newProgress));
        if (newProgress >= SkinManager::kFullProgress) {
            b_IsUnlockSkin = true;
            // m_CurrentSkin is still the skin picked before progress was added, so the index
            // stored is one past the skin that has just filled.
            skins->SetShowSkinIndex(SkinSetting::Instance()->GetSkinIndex(m_CurrentSkin->Key()) + 1);
        }
    }

    // Without a level, -1 matches neither prompt below. Each prompt belongs to one level index and
    // is kept from repeating by its stored flag.
    const int index = level_ ? level_->Index : -1;
    if (index == 3 && engine::PlayerPrefs::GetInt(kRegisterNotificationKey, 0) == 0) {
        engine::PlayerPrefs::SetInt(kRegisterNotificationKey, 1);
        ZephUtils::RegisterNotification();
    } else if (index == 1 && engine::PlayerPrefs::GetInt(kFirstRateKey, 0) == 0) {
        ZephUtils::FirstTimeRating("", "", NCUtils::StoreLink());
        engine::PlayerPrefs::SetInt(kFirstRateKey, 1);
    }
}

// The panel is found as the parent of Label_SkinProgress, so that label must remain its direct
// child. The panel is hidden when the level adds no progress, the whole catalogue is owned, or
// there is no skin to work towards; only a missing skin collection is logged.
bool UIGameOver::ShowSkinPanel() {
    engine::Object* panel = nullptr;
    if (engine::Text* label = Label_SkinProgress.get()) {
        if (engine::Transform* parent = label->transform().parent()) panel = &parent->gameObject();
    }
    // Cleared first, so that an early return leaves no skin from a previous opening.
    m_CurrentSkin.reset();
    const SkinManager* skins = SkinManager::Instance();
    const auto catalogue = SkinSetting::Instance();
    const bool takesPart = skins && level_ && level_->AddSkinProgress > 0 &&
                           skins->GetOwnSkinCount() < static_cast<int>(catalogue->Skins.size());
    if (takesPart) m_CurrentSkin = skins->GetProgressSkin();
    if (!m_CurrentSkin) {
        if (!skins) engine::Debug::LogError("UIGameOver: no skin collection; the skin progress is hidden");
        SetActive(panel, false);
        return false;
    }
    SetActive(panel, true);
    if (engine::Image* icon = Im_SkinIcon.get()) {
        if (engine::Engine* e = engine::Engine::Current())
            icon->sprite = engine::Sprite::Load(e->assets(), m_CurrentSkin->Icon());
    }
    // Taken before the win is added; Co_SkinProgress uses it as the start of the bar.
    m_OldSkinProgress = skins->CurrentProgressValue();
    ShowSkinProgress(m_OldSkinProgress);
    return true;
}

// Takes a percentage: 35 fills the image to 0.35 and reads "35%".
void UIGameOver::ShowSkinProgress(int value) {
    if (engine::Image* fill = Im_SkinProgress.get()) fill->fillAmount = static_cast<float>(value) / 100.0f;
    SetText(Label_SkinProgress.get(), std::to_string(value) + "%");
}

// Pays the level's coins, then hands over to the skin offer or the villa rule. The first wait puts
// the payment at the end of the frame, after Open has done the rest of its work.
engine::Routine UIGameOver::Co_Coin() {
    co_await engine::WaitForEndOfFrame{};
    const int money = level_ ? level_->Money : 0;
    // Without the label the start keeps its default value and the payment still goes through.
    engine::Vector3 start;
    if (engine::Text* label = Label_Coin.get()) start = label->transform().position();
    GameData::SetCoin(money, start, true);
    co_await engine::WaitForSeconds(kCoinDelaySeconds);
    // The villa rule waits for the skin window's callback when a skin was unlocked, so the two do
    // not open on top of each other.
    if (b_IsUnlockSkin) {
        OpenSkinUnlock();
    } else {
        CheckPopWin();
    }
}

// Opens the offer for the filled skin and chains CheckPopWin to its OnCloseOpen callback.
void UIGameOver::OpenSkinUnlock() {
    UIManager* manager = UIManager::Instance();
    const engine::Ref<UIGameOver> self(this);
    UISkinUnlock* unlock = manager ? manager->OpenWindow<UISkinUnlock>(EUIName::SkinUnlock,
                                                                       [this, self](UISkinUnlock& window) {
                                                                           // Set before Open, so the callback is in place from
                                                                           // the start. It runs later, so it goes through the
                                                                           // Ref and does nothing if the result window has
                                                                           // gone.
                                                                           window.OnCloseOpen = [self] {
                                                                               if (UIGameOver* w = self.get())
                                                                                   w->CheckPopWin();
                                                                           };
                                                                           window.Open(m_CurrentSkin, false);
                                                                       })
                                   : nullptr;
    // Covers both a missing manager and a window that failed to open; without this call the villa
    // step would be lost.
    if (!unlock) {
        engine::Debug::LogError("UIGameOver: the skin offer could not open; the villa rule runs at once");
        CheckPopWin();
    }
}

// Moves the bar from m_OldSkinProgress to newProgress. From 40 to 70, 0.25 s into the fill gives t
// = 0.5 and shows 55%.
engine::Routine UIGameOver::Co_SkinProgress(int newProgress) {
    co_await engine::WaitForSeconds(kSkinBarDelay);
    float elapsed = 0.0f;
    while (elapsed < kSkinBarSeconds) {
        elapsed += engine::Time::deltaTime();
        // The factor 2 is the inverse of kSkinBarSeconds and must change with it. The clamp
        // absorbs a long frame: 0.65 s would give 1.3 and push the bar past its target.
        const float t = std::clamp(2.0f * elapsed, 0.0f, 1.0f);
        const float value =
            static_cast<float>(m_OldSkinProgress) + static_cast<float>(newProgress - m_OldSkinProgress) * t;
        ShowSkinProgress(static_cast<int>(value));
        co_await engine::NextFrame{};
    }
    ShowSkinProgress(newProgress);
}

// Applies the level's villa rule, and only for a win that updates the level index in a mode with a
// villa. RoomRandom and RoomUpgrade open a window right away, while the visitor and money cases
// only prepare what continue will do.
void UIGameOver::CheckPopWin() {
    if (!HasVilla(GameData::ABGameType()) || !Is_UpdateLevelIndex || !level_) return;
    // The cast gives null when no area is set or it has another type; GoRoomScene then passes an
    // empty key.
    const auto unlockArea = std::dynamic_pointer_cast<RoomAreaConfig>(level_->UnlockAreaConfig.get());
    // Stores the trip without starting it. Mode and area are captured by value because the
    // function runs after this method has returned.
    const auto leadTo = [this, unlockArea](RoomSceneManager::EOpenMode mode) {
        GoNextEvent = [mode, unlockArea](std::shared_ptr<LevelConfig> next) {
            GoRoomScene(mode, std::move(next), unlockArea);
        };
    };
    // Level 5 leads to the villa in Normal mode whatever its PopWinType says, since it returns
    // before the switch.
    if (level_->Index == 5) {
        leadTo(RoomSceneManager::EOpenMode::Normal);
        return;
    }
    UIManager* manager = UIManager::Instance();
    switch (level_->PopWinType) {
        case ELevelPopWin::RoomRandom:
            // Nothing opens once every random item is owned; the upgrade case applies the same
            // test to normal items.
            if (!RoomSetting::Instance()->CheckRandomItemOwnAll() && manager)
                manager->OpenWindow(EUIName::RoomRandom);
            break;
        case ELevelPopWin::RoomVisitor: {
            const RoomDataManager* rooms = RoomDataManager::Instance();
            if (!rooms) {
                engine::Debug::LogError("UIGameOver: no villa data; no visitor is offered");
            } else if (!rooms->CheckVisitorFull() && rooms->CheckVisitorGet()) {
                leadTo(RoomSceneManager::EOpenMode::Visitor);
            }
            break;
        }
        case ELevelPopWin::RoomUpgrade:
            if (!RoomSetting::Instance()->CheckNormalItemOwnAll() && manager)
                manager->OpenWindow(EUIName::RoomUpgrade);
            break;
        case ELevelPopWin::RoomMoney:
            leadTo(RoomSceneManager::EOpenMode::Money);
            break;
        case ELevelPopWin::None:
            break;
    }
}

// Offers either the hint or the skip, never both: the hint when the running game has a HintRoot,
// otherwise the skip. Then it arms the countdown that Update runs.
void UIGameOver::OpenLose() {
    const GameManager* game = GameManager::Instance();
    b_ShowHint = game && game->HintRoot;
    if (HintLightTrans) SetActive(&HintLightTrans->gameObject(), b_ShowHint);
    if (Btn_Hint) SetActive(&Btn_Hint->gameObject(), b_ShowHint);
    if (Btn_Skip) SetActive(&Btn_Skip->gameObject(), !b_ShowHint);
    if (b_ShowHint) StartCoroutine(Co_HintLight());
    countDown_ = kCountDownSeconds;
    countingDown_ = true;
    // Draws the full ring and "10" now, without waiting for the first Update.
    ShowCountDown();
}

// Flies the hint light to its end point and attaches it to the hint button, about 2 s in all: two
// waits of 0.5 s and a flight of 1 s. With no light it returns at once, so the window's and
// button's animations are not played either.
engine::Routine UIGameOver::Co_HintLight() {
    engine::Transform* light = HintLightTrans.get();
    if (!light) co_return;
    light->SetParent(&transform(), true);
    // Read after the change of parent and kept as the fixed start of the flight.
    const engine::Vector3 from = light->position();
    co_await engine::WaitForSeconds(kHintLightStepSeconds);
    PlayDefaultAnimation(gameObject());
    co_await engine::WaitForSeconds(kHintLightStepSeconds);
    float elapsed = 0.0f;
    while (elapsed < kHintLightFlySeconds) {
        // Stands still while a reward video holds the countdown. The cap makes the last step
        // exactly t = 1, so the light reaches its end position and full size.
        if (!b_PauseCountDown) elapsed = std::min(elapsed + engine::Time::deltaTime(), kHintLightFlySeconds);
        const float t = elapsed / kHintLightFlySeconds;
        // Both references are fetched again each frame because either object may have gone since
        // the last one. Without an end point the light still grows in place.
        light = HintLightTrans.get();
        const engine::Transform* end = LightEndTrans.get();
        if (!light) co_return;
        if (end) light->SetPosition(engine::Vector3::Lerp(from, end->position(), t));
        // Grows from 0.6 to 1; halfway through, 0.6 + 0.4 * 0.5 gives 0.8.
        const float scale = kHintLightStartScale + (1.0f - kHintLightStartScale) * t;
        light->SetLocalScale({scale, scale, scale});
        if (elapsed >= kHintLightFlySeconds) break;
        co_await engine::NextFrame{};
    }
    if (engine::Button* hint = Btn_Hint.get()) {
        PlayDefaultAnimation(hint->gameObject());
        // From here the light moves with the button.
        if (engine::Transform* l = HintLightTrans.get()) l->SetParent(&hint->transform(), true);
    }
}

// Rounds the seconds up: 9.2 s left reads "10" with the ring at 0.92, and "1" stays up for the
// whole last second.
void UIGameOver::ShowCountDown() {
    if (engine::Image* ring = Im_CountDown.get()) ring->fillAmount = countDown_ / kCountDownSeconds;
    SetText(Label_CountDown.get(), std::to_string(static_cast<int>(std::ceil(countDown_))));
}

void UIGameOver::Update() {
    // Held while a skip or hint video plays, so that the level does not reload under it.
    if (!countingDown_ || b_PauseCountDown) return;
    // Drawn before the subtraction, so a value that has dropped to zero or below is never shown.
    ShowCountDown();
    countDown_ -= engine::Time::deltaTime();
    if (countDown_ > 0.0f) return;
    // Cleared before loading, so later frames do not request the level again.
    countingDown_ = false;
    UIGamePlay::GameLevelStartType = LevelStartType::FailAutoReplay;
    LoadLevel(GameManager::CurrentLevel);
}

void UIGameOver::SetTimeScale(bool open) {
    // Returns to a scale of 1, not to whatever scale was in force before the stop.
    engine::Time::SetTimeScale(open ? 0.0f : 1.0f);
    SetTimeScaleMask(open);
}

void UIGameOver::SetTimeScaleMask(bool shown) {
    if (engine::Button* mask = Btn_TimeScaleMask.get()) mask->gameObject().SetActive(shown);
}

// Pays four times the level's coins once the video is earned. A video that is not earned, or a
// window that has gone, pays nothing.
void UIGameOver::ButtonEvent_MoreCoin() {
    ButtonFeedback();
    const engine::Ref<UIGameOver> self(this);
    AdsManager::ShowRewardAds(ERewardVideoType::GameOverMoreCoin, {}, [self](bool earned) {
        UIGameOver* window = self.get();
        if (!earned || !window) return;
        const int money = window->level_ ? window->level_->Money : 0;
        engine::Vector3 start;
        // The position is read before the button is hidden. Hiding it keeps the offer from being
        // taken again.
        if (engine::Button* button = window->Btn_MoreCoin.get()) {
            start = button->transform().position();
            button->gameObject().SetActive(false);
        }
        GameData::SetCoin(money * kMoreCoinFactor, start, true);
    });
}

void UIGameOver::ButtonEvent_Replay() {
    ButtonFeedback();
    // The callbacks are empty, so this advert does not stop game time from here and the load below
    // does not wait for it.
    if (IsMode(GameModeType::Mode_C)) AdsManager::ShowInterstitial(EInterstitialType::GameWinReplay, {}, {});
    UIGamePlay::GameLevelStartType = LevelStartType::WinReplay;
    LoadLevel(GameManager::CurrentLevel);
}

// Follows the villa trip if CheckPopWin stored one, otherwise loads the player's current level.
// Pressed before Co_Coin has reached that rule, it goes straight to the level.
void UIGameOver::ButtonEvent_Continue() {
    ButtonFeedback();
    if (IsMode(GameModeType::Mode_C))
        AdsManager::ShowInterstitial(EInterstitialType::GameWinContinue, {}, {});
    if (GoNextEvent) {
        const int index = level_ ? level_->Index : 0;
        // Moved out and cleared before the call, because a moved-from std::function has no
        // specified content. A second press then takes the ordinary path.
        auto next = std::move(GoNextEvent);
        GoNextEvent = nullptr;
        // The villa receives the level after this one: index 5 asks for index 6.
        next(LevelSetting::Instance()->GetLevelByIndex(index + 1));
        return;
    }
    UIGamePlay::GameLevelStartType = LevelStartType::WinContinue;
    LoadLevel(nullptr);
}

// Trades a video for skipping the level. An earned video leaves the countdown held, so the
// automatic replay cannot compete with the load; one not earned lets it run on.
void UIGameOver::ButtonEvent_Skip() {
    ButtonFeedback();
    const engine::Ref<UIGameOver> self(this);
    const bool started = AdsManager::ShowRewardAds(ERewardVideoType::GameOverSkip, {}, [self](bool earned) {
        if (!earned) {
            if (UIGameOver* window = self.get()) window->b_PauseCountDown = false;
            return;
        }
        // Must precede LoadLevel(nullptr), which loads the player's current level. These calls
        // need no window, so the reward holds even if it has closed.
        UIGamePlay::UpdateLevelIndex();
        UIGamePlay::GameLevelStartType = LevelStartType::FailSkip;
        LoadLevel(nullptr);
    });
    // If no video started, the countdown keeps running.
    if (started) b_PauseCountDown = true;
}

// Works like ButtonEvent_Skip, but reloads the same level with the hint start type and leaves the
// level index alone.
void UIGameOver::ButtonEvent_Hint() {
    ButtonFeedback();
    const engine::Ref<UIGameOver> self(this);
    const bool started = AdsManager::ShowRewardAds(ERewardVideoType::GameOverHint, {}, [self](bool earned) {
        if (!earned) {
            if (UIGameOver* window = self.get()) window->b_PauseCountDown = false;
            return;
        }
        UIGamePlay::GameLevelStartType = LevelStartType::GameOverHintReplay;
        LoadLevel(GameManager::CurrentLevel);
    });
    if (started) b_PauseCountDown = true;
}

void UIGameOver::ButtonEvent_GiveUpSkip() {
    ButtonFeedback();
    if (IsMode(GameModeType::Mode_C)) AdsManager::ShowInterstitial(EInterstitialType::GameFailGiveUp, {}, {});
    // Marks a replay the player asked for, as distinct from FailAutoReplay when the countdown runs
    // out.
    UIGamePlay::GameLevelStartType = LevelStartType::FailClickReplay;
    LoadLevel(GameManager::CurrentLevel);
}

void UIGameOver::ButtonEvent_Main() {
    ButtonFeedback();
    if (IsMode(GameModeType::Mode_C)) {
        // b_IsWin, stored by Open, selects the placement, since both results share this button
        // handler.
        AdsManager::ShowInterstitial(
            b_IsWin ? EInterstitialType::GameWinMain : EInterstitialType::GameFailMain, {}, {});
    }
    if (UIManager* manager = UIManager::Instance()) {
        manager->ReturnMainMenu({});
    } else {
        engine::Debug::LogError("UIGameOver: no window manager to return to the main scene");
    }
}

void UIGameOver::ButtonEvent_Rate() {
    Common::PlaySoundEffect(kButtonSound);
    const std::string link = NCUtils::StoreLink();
    if (link.empty()) {
        engine::Debug::LogError("UIGameOver: no store link to rate the game at");
        return;
    }
    ZephUtils::OpenURL(link, false);
}

void UIGameOver::ButtonEvent_Share() {
    TUtility::Vibrate(1);
    Common::PlaySoundEffect(kButtonSound);
    UIManager::GameShare();
}

void UIGameOver::ButtonEvent_Rank() {
    Common::PlaySoundEffect(kButtonSound);
}

// Restarts game time and hides the mask without waiting for the advert's closing callback, which
// would merely set the same values again.
void UIGameOver::ButtonEvent_ResetTimeScale() {
    SetTimeScale(false);
}

void UIGameOver::GoRoomScene(RoomSceneManager::EOpenMode mode, std::shared_ptr<LevelConfig> config,
                             std::shared_ptr<RoomAreaConfig> unlockArea) {
    // An empty key tells the villa that no area comes with this visit.
    RoomSceneManager::SetSceneOpenState(mode, std::move(config),
                                        unlockArea ? unlockArea->Key() : std::string());
}

void UIGameOver::Close() {
    // A repeated call during closing stops here, so one closing is tracked once.
    if (closing()) return;
    UIWindowBase::Close();
    KorvathHelper::LevelClose();
}

}  // namespace rv
