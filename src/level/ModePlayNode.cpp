/*
 * Runs one mode as a step of a dialogue tree. OnExecute begins the mode and leaves the node
 * Running; the mode's callback then brings a result key to OnModeFinish, and OutputFor turns it
 * into the output the tree follows. OnStop passes a stop from the tree on to the mode.
 */
#include "level/ModePlayNode.h"

#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "level/GameManager.h"
#include "modes/GModeBase.h"

namespace rv {

RV_REGISTER_DIALOGUE_TYPE(ModePlayNode)

void ModePlayNode::Describe(engine::TypeBuilder<ModePlayNode>& b) {
    b.Field("levelModeOver", &ModePlayNode::levelModeOver)
        .Field("targetMode", &ModePlayNode::targetMode)
        .Required()
        .Field("branchChoices", &ModePlayNode::branchChoices);
}

dialogue::Status ModePlayNode::OnExecute() {
    GModeBase* mode = Value(targetMode).get();
    if (!mode) {
        Report("no mode to begin");
        return dialogue::Status::Failure;
    }
    // The callback can outlive the node, so it holds a Ref and drops the finish when the node is
    // gone.
    engine::Ref<ModePlayNode> self(this);
    mode->Begin([self](const std::string& key) {
        if (ModePlayNode* node = self.get()) node->OnModeFinish(key);
    });
    return dialogue::Status::Running;
}

void ModePlayNode::OnStop() {
    if (GModeBase* mode = Value(targetMode).get()) mode->Stop();
}

int ModePlayNode::OutputFor(const std::string& key) const {
    if (key.empty()) return 0;
    const int count = static_cast<int>(branchChoices.size());
    // An exact match wins over an empty entry standing before it: with {"a", "", "b"}, key "b"
    // gives 2 and key "x" gives 1.
    for (int i = 0; i < count; ++i) {
        if (branchChoices[i] == key) return i;
    }
    for (int i = 0; i < count; ++i) {
        if (branchChoices[i].empty()) return i;
    }
    return -1;
}

void ModePlayNode::OnModeFinish(const std::string& key) {
    SetStatus(dialogue::Status::Success);
    if (const int output = OutputFor(key); output >= 0) Continue(output);
    // Runs even when no output matched the key.
    if (levelModeOver) LevelModeOver();
}

void ModePlayNode::LevelModeOver() {
    GameManager* manager = GameManager::Instance();
    if (!manager) {
        engine::Logger::Instance().Write(engine::LogType::Warning,
                                         "level mode over without a level controller in the scene");
        return;
    }
    if (engine::Object* hint = manager->HintRoot.get()) hint->SetActive(false);
    manager->OnLevelModeOver.Raise();
}

}  // namespace rv
