/*
 * Ends a stage from inside its own dialogue tree by passing the result to the level controller;
 * the node succeeds whether or not there is one.
 */
#include "level/GameOver.h"

#include <string>

#include "engine/core/Logger.h"
#include "engine/core/TypeBuilder.h"
#include "level/GameManager.h"

namespace rv {

RV_REGISTER_DIALOGUE_TYPE(GameOver)

void GameOver::Describe(engine::TypeBuilder<GameOver>& b) {
    b.Field("win", &GameOver::win);
}

dialogue::Status GameOver::OnExecute() {
    engine::Logger::Instance().Write(engine::LogType::Log, std::string("Game ") + (win ? "Win" : "Lose"));
    if (GameManager* manager = GameManager::Instance()) {
        // After a won stage this call starts the next stage's tree before it returns.
        manager->GameOver(win);
    } else {
        Report("no level controller to end the stage");
    }
    return dialogue::Status::Success;
}

}  // namespace rv
