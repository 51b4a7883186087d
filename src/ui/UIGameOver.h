#pragma once

#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "ui/UIWindowBase.h"
#include "villa/RoomSceneManager.h"

namespace engine {
class Button;
class Image;
class Object;
class Routine;
class Text;
class Transform;
}  // namespace engine

namespace rv {

class LevelConfig;
class RoomAreaConfig;
class SkinConfig;

// The level result. A win pays the level's coins, offers four times as many for a video, moves the
// skin-progress bar (unlocking a skin when it fills), may send the player on to the villa, and offers
// continue, replay and home. A loss counts 10 s of game time down to a replay and offers a hint replay
// or a skip for a video, or a replay now. It asks for the interstitial that follows each result and
// stops game time while that advert shows.
// Serialized: "Root_Win", "Root_Lose", "HintLightTrans", "LightEndTrans", "Label_Coin", "Label_MoreCoin",
// "Label_CountDown", "Im_CountDown", "Label_SkinProgress", "Im_SkinProgress", "Btn_TimeScaleMask",
// "Btn_Hint", "Btn_Skip", "Btn_MoreCoin", "Im_SkinIcon" and the window fields.
// Callable by name: every ButtonEvent_ handler and "Close".
class UIGameOver : public UIWindowBase {
    RV_COMPONENT(UIGameOver, UIWindowBase)
public:
    static constexpr float kCountDownSeconds = 10.0f;
    static constexpr int kMoreCoinFactor = 4;
    static constexpr const char* kRegisterNotificationKey = "hasRegisterNotification";
    static constexpr const char* kFirstRateKey = "first_rate_show";
    static constexpr const char* kStoreLinkPrefix = "market://details?id=";

    engine::Ref<engine::Object> Root_Win;
    engine::Ref<engine::Object> Root_Lose;
    engine::Ref<engine::Transform> HintLightTrans;
    engine::Ref<engine::Transform> LightEndTrans;
    engine::Ref<engine::Text> Label_Coin;
    engine::Ref<engine::Text> Label_MoreCoin;
    engine::Ref<engine::Text> Label_CountDown;
    engine::Ref<engine::Image> Im_CountDown;
    engine::Ref<engine::Text> Label_SkinProgress;
    engine::Ref<engine::Image> Im_SkinProgress;
    engine::Ref<engine::Button> Btn_TimeScaleMask;
    engine::Ref<engine::Button> Btn_Hint;
    engine::Ref<engine::Button> Btn_Skip;
    engine::Ref<engine::Button> Btn_MoreCoin;

    bool b_ShowHint = true;
    bool b_PauseCountDown = false;
    std::shared_ptr<SkinConfig> m_CurrentSkin;
    int m_OldSkinProgress = 0;
    bool b_IsUnlockSkin = false;
    bool Is_UpdateLevelIndex = false;
    // Set when continuing leads to the villa; called with the next catalogue level.
    std::function<void(std::shared_ptr<LevelConfig>)> GoNextEvent;
    bool b_IsWin = false;

    // Called by the HUD inside its opening callback.
    void Open(bool win, bool updateLevelIndex);

    void ButtonEvent_MoreCoin();
    void ButtonEvent_Replay();
    void ButtonEvent_Continue();
    void ButtonEvent_Skip();
    void ButtonEvent_Hint();
    void ButtonEvent_GiveUpSkip();
    void ButtonEvent_Main();
    void ButtonEvent_Rate();
    void ButtonEvent_Share();
    void ButtonEvent_Rank();
    void ButtonEvent_ResetTimeScale();

    // Game time stops (true) or runs (false); the mask shows exactly while it is stopped.
    void SetTimeScale(bool open);

    // Hands the villa its open mode, the next level and the key of the area to unlock.
    static void GoRoomScene(RoomSceneManager::EOpenMode mode, std::shared_ptr<LevelConfig> config,
                            std::shared_ptr<RoomAreaConfig> unlockArea);

    // The base close, then the level's close is tracked.
    void Close() override;

    void Update() override;

private:
    void OpenWin();
    void OpenLose();
    // Shows the skin-progress panel when the bar takes part and picks m_CurrentSkin; false when hidden.
    bool ShowSkinPanel();
    void ShowSkinProgress(int value);
    void OpenSkinUnlock();
    // Whether the player goes on to a villa window after a win.
    void CheckPopWin();
    void ShowCountDown();
    void SetTimeScaleMask(bool shown);
    engine::Routine Co_Coin();
    engine::Routine Co_SkinProgress(int newProgress);
    engine::Routine Co_HintLight();

    // The round portrait of m_CurrentSkin in the skin-progress panel. Serialized: "Im_SkinIcon".
    engine::Ref<engine::Image> Im_SkinIcon;
    // The level whose result is shown.
    std::shared_ptr<LevelConfig> level_;
    float countDown_ = kCountDownSeconds;
    bool countingDown_ = false;
};

}  // namespace rv
