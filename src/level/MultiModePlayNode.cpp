#include "level/MultiModePlayNode.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "level/ModePlayNode.h"
#include "modes/GModeBase.h"

namespace rv {

RV_REGISTER_DIALOGUE_TYPE(MultiModePlayNode)

void MultiModePlayNode::Describe(engine::TypeBuilder<MultiModePlayNode>& b) {
    b.Field("levelModeOver", &MultiModePlayNode::levelModeOver)
        .Field("branchModes", &MultiModePlayNode::branchModes)
        .Required();
}

dialogue::Status MultiModePlayNode::OnExecute() {
    int begun = 0;
    engine::Ref<MultiModePlayNode> self(this);
    for (std::size_t i = 0; i < branchModes.size(); ++i) {
        GModeBase* mode = Value(branchModes[i]).get();
        if (!mode) {
            Report("no mode at position " + std::to_string(i));
            continue;
        }
        const int position = static_cast<int>(i);
        mode->Begin([self, position](const std::string&) {
            if (MultiModePlayNode* node = self.get()) node->OnModeFinish(position);
        });
        ++begun;
    }
    if (begun == 0) {
        Report("no mode to begin");
        return dialogue::Status::Failure;
    }
    return dialogue::Status::Running;
}

void MultiModePlayNode::OnModeFinish(int position) {
    SetStatus(dialogue::Status::Success);
    Continue(position);
    if (levelModeOver) ModePlayNode::LevelModeOver();
}

}  // namespace rv
