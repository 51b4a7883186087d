#pragma once

#include <memory>
#include <vector>

#include "core/PBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {
class Object;
}  // namespace engine

namespace dialogue {
class DialogueTreeController;
}  // namespace dialogue

namespace rv {

class LevelConfig;

// The level scene's controller: runs the level's stages (one dialogue tree each) one after another
// and remembers, across the scene load, which catalogue level is being played.
// Serialized: "Trees" (references to the stage controllers, in order), "HintRoot", "b_ShowBanner".
class GameManager : public PBase {
    RV_COMPONENT(GameManager, PBase)
public:
    std::vector<engine::Ref<dialogue::DialogueTreeController>> Trees;
    engine::Ref<engine::Object> HintRoot;
    bool b_ShowBanner = true;

    // Raised before each stage starts.
    engine::Signal<> OnLevelStart;
    // Raised when a node marked as the level's last mechanic finishes.
    engine::Signal<> OnLevelModeOver;
    // Raised when a stage ends, with whether it was won.
    engine::Signal<bool> OnGameOver;

    // The controller of the loaded level scene; null when there is none.
    static GameManager* Instance();
    // The level whose scene is loaded or being loaded; survives scene loads.
    static std::shared_ptr<LevelConfig> CurrentLevel;
    // The stored clear-times counter as it was when the level's load was requested.
    static int CurrentLevelClearTimes;

    // Remembers the level and asks for its scene, replacing the current one at the end of the frame
    // (both ways: the engine loads scenes between frames). A null config is logged and ignored.
    static void SetConfigToLoadScene(std::shared_ptr<LevelConfig> config, bool isAsync);

    int NowIndex() const { return nowIndex_; }
    int TotalIndex() const { return static_cast<int>(Trees.size()); }
    // The running stage is the last one.
    bool IsEnd() const { return nowIndex_ >= TotalIndex() - 1; }

    // Starts the current stage.
    void GameStart();
    // A stage has ended: every mode of the scene still running is stopped (its time-outs with it), then
    // OnGameOver is raised and, after a won stage that is not the last, the next stage starts. Once a
    // loss or the last stage's win has ended the level, a later call is logged and ignored.
    void GameOver(bool win);
    // Shows the hint drawing, when the level has one.
    void ActiveHint();
    // Developer shortcut: jumps to the last stage and reports it ended.
    void TestForceGameWin(bool win);

protected:
    void SuperAwake() override;
    void SuperStart() override;
    void SuperDestroy() override;

private:
    void LevelStart();
    void RaiseGameOver(bool win);
    void StopRunningModes();

    int nowIndex_ = 0;
    bool stageStarted_ = false;
    bool levelOver_ = false;
};

}  // namespace rv
