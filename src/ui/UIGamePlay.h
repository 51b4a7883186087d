#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "telemetry/LevelStartType.h"
#include "ui/UIWindowBase.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
class Transform;
}  // namespace engine

namespace rv {

class GameManager;
class SkinConfig;

// The in-level HUD: starts the level's run, shows the level number, one point per stage and the
// mechanic's tip, offers skip and hint (paid by rewarded videos) and replay, and on the level's end
// records progress and opens the result window (after the skin offer when the level awards a skin).
// Serialized: "Obj_LevelPoint", "Root_LevelPoint", "m_Atlas", "Btn_Skip", "Btn_Replay", "Btn_Hint",
// "Label_Level", "Label_Tips", "Im_Tips" and the window fields.
// Callable by name: "ButtonEvent_Skip", "ButtonEvent_Hint", "ButtonEvent_Replay", "Close".
class UIGamePlay : public UIWindowBase {
    RV_COMPONENT(UIGamePlay, UIWindowBase)
public:
    static constexpr const char* kLevelTextKey = "2004";
    static constexpr int kTipsKeyBase = 3000;
    static constexpr const char* kTipsIconPrefix = "tips_icon_";
    static constexpr int kTrackLevelIdBase = 1001;
    static constexpr float kTipsHideDelay = 1.0f;

    // The open HUD; null when none is open.
    static UIGamePlay* Instance();
    // Why the next level run starts: set by whoever starts it, read and cleared by the HUD at its start.
    static LevelStartType GameLevelStartType;
    // The start kind of the run in progress.
    static LevelStartType lastStartType;

    engine::Ref<engine::Object> Obj_LevelPoint;
    engine::Ref<engine::Transform> Root_LevelPoint;
    // The picture atlas of the tip icons ("Texture/..."); an icon is m_Atlas + "#tips_icon_<mode>".
    std::string m_Atlas;
    engine::Ref<engine::Button> Btn_Skip;
    engine::Ref<engine::Button> Btn_Replay;
    engine::Ref<engine::Button> Btn_Hint;
    engine::Ref<engine::Text> Label_Level;
    engine::Ref<engine::Text> Label_Tips;
    engine::Ref<engine::Image> Im_Tips;
    // The tip panel is showing and waits for a touch.
    bool b_IsShowTips = false;
    // The hint has been granted in this run.
    bool b_IsShowHint = false;

    // A mechanic has started with its tip flag set.
    void ShowTips();
    // Records the current level as cleared and moves the player's progress on.
    static void UpdateLevelIndex();
    // The level id of the analytics forwarder: the current level's Index + 1001.
    static int TrackLevelId();

    void ButtonEvent_Skip();
    void ButtonEvent_Hint();
    void ButtonEvent_Replay();
    // The base close, then the listeners leave the level controller.
    void Close() override;

    void Start() override;
    void Update() override;

protected:
    void SuperAwake() override;
    void SuperDestroy() override;

private:
    void OnLevelStart();
    void OnLevelModeOver();
    void OnGameOver(bool isWin);
    void Listen(GameManager& manager);
    void StopListening();
    void CreateLevelPoints(int count);
    void LayOutLevelPoints();
    void ShowLevelTexts();
    engine::Object* TipsPanel() const;
    engine::Routine HideTipsLater();
    // The level's skin when it is one the player does not own yet; null otherwise.
    static std::shared_ptr<SkinConfig> UnownedLevelSkin();
    static void OpenGameOver(bool win, bool firstClear);

    engine::Ref<GameManager> manager_;
    std::uint64_t levelStartConnection_ = 0;
    std::uint64_t levelModeOverConnection_ = 0;
    std::uint64_t gameOverConnection_ = 0;
    std::vector<engine::Ref<engine::Object>> levelPoints_;
    engine::RoutineHandle hideTips_;
    bool starting_ = false;
    bool tipsPending_ = false;
};

}  // namespace rv
