/*
 * Runs a level as a row of stages, each one a dialogue tree in Trees. The chosen level is kept in
 * statics, so it outlives the scene change that SetConfigToLoadScene asks for. LevelStart
 * announces and starts the tree at nowIndex_; GameOver stops the running modes, reports the result
 * and then either starts the next stage or leaves the level closed. Two flags guard the order:
 * stageStarted_ against a late Start, levelOver_ against a second ending.
 */
#include "level/GameManager.h"

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "core/GameData.h"
#include "core/SceneSingleton.h"
#include "dialogue/DialogueTreeController.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/trace/Trace.h"
#include "level/LevelConfig.h"
#include "modes/GModeBase.h"

namespace rv {

RV_REGISTER_TYPE(GameManager)

std::shared_ptr<LevelConfig> GameManager::CurrentLevel;
int GameManager::CurrentLevelClearTimes = 0;

void GameManager::Describe(engine::TypeBuilder<GameManager>& b) {
    b.Field("Trees", &GameManager::Trees);
    b.Field("HintRoot", &GameManager::HintRoot);
    b.Field("b_ShowBanner", &GameManager::b_ShowBanner);
    b.Method("GameStart", &GameManager::GameStart);
    b.Method("ActiveHint", &GameManager::ActiveHint);
}

GameManager* GameManager::Instance() {
    return SceneSingleton<GameManager>::Get();
}

void GameManager::SetConfigToLoadScene(std::shared_ptr<LevelConfig> config, bool /*isAsync*/) {
    // A null config leaves the current level and scene as they are.
    if (!config) {
        engine::Logger::Instance().Write(engine::LogType::Error, "SetConfigToLoadScene: no level given");
        return;
    }
    CurrentLevel = std::move(config);
    CurrentLevelClearTimes = GameData::GetLevelClearTimes();
    if (engine::Engine* engine = engine::Engine::Current()) engine->scenes().LoadScene(CurrentLevel->SceneName());
}

void GameManager::SuperAwake() {
    PBase::SuperAwake();
    SceneSingleton<GameManager>::Set(*this);
    AdsManager::ShowBanner();
}

void GameManager::SuperStart() {
    PBase::SuperStart();
    // A HUD that starts the level in the same frame, before this Start, keeps its running stage.
    if (stageStarted_) return;
    nowIndex_ = 0;
    // Trees already running are stopped, so that the first stage begins with LevelStart.
    for (auto& tree : Trees) {
        if (tree) tree->StopDialogue();
    }
}

void GameManager::SuperDestroy() {
    PBase::SuperDestroy();
    SceneSingleton<GameManager>::Clear(*this);
}

void GameManager::GameStart() {
    LevelStart();
}

void GameManager::LevelStart() {
    // Set before the listeners run and even when the stage turns out to be missing, so SuperStart
    // no longer resets the index afterwards.
    stageStarted_ = true;
    OnLevelStart.Raise();
    // An empty slot in Trees is treated like an index out of range: an error is logged and no
    // dialogue starts.
    if (nowIndex_ < 0 || nowIndex_ >= TotalIndex() || !Trees[nowIndex_]) {
        engine::Logger::Instance().Write(engine::LogType::Error, "GameManager '" + gameObject().name() +
                                                                     "': no stage " + std::to_string(nowIndex_));
        return;
    }
    Trees[nowIndex_]->StartDialogue();
}

void GameManager::RaiseGameOver(bool win) {
    engine::Trace::Event("stage_over", {{"stage", nowIndex_}, {"win", win}, {"isEnd", IsEnd()}});
    OnGameOver.Raise(win);
}

void GameManager::GameOver(bool win) {
    if (levelOver_) {
        engine::Logger::Instance().Write(engine::LogType::Warning,
                                         "GameManager '" + gameObject().name() + "': the level is over; a later " +
                                             (win ? "win" : "loss") + " of stage " + std::to_string(nowIndex_) +
                                             " is ignored");
        return;
    }
    StopRunningModes();
    // With three stages, a win at index 0 or 1 goes on; a win at index 2, or a loss at any index,
    // ends the level.
    const bool next = win && nowIndex_ + 1 < TotalIndex();
    // Set before the result is raised, so a listener that calls GameOver again is turned away by
    // the check at the top.
    if (!next) levelOver_ = true;
    RaiseGameOver(win);
    if (next) {
        // The index moves only after the listeners have run, so they and the trace still see the
        // stage that just ended.
        ++nowIndex_;
        LevelStart();
    }
}

void GameManager::StopRunningModes() {
    // Modes may sit under other roots than this object's own, so every root returned for it is
    // searched.
    const std::vector<engine::Transform*> roots = gameObject().world().RootsOf(gameObject());
    for (engine::Transform* root : roots) {
        for (GModeBase* mode : root->gameObject().GetComponentsInChildren<GModeBase>(true)) mode->Stop();
    }
}

void GameManager::ActiveHint() {
    if (HintRoot) HintRoot->SetActive(true);
}

void GameManager::TestForceGameWin(bool win) {
    // Jumps to the last index and raises the result directly, without GameOver's stopping of
    // modes. With levelOver_ set, a later GameOver is ignored.
    nowIndex_ = TotalIndex() - 1;
    levelOver_ = true;
    RaiseGameOver(win);
}

}  // namespace rv
