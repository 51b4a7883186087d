/*
 * Races several modes inside one dialogue node. OnExecute begins each mode with a callback
 * carrying the execution number and the mode's position; the first finish accepted by OnModeFinish
 * sets decided_, stops the rest and continues through that position.
 */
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
    // A callback left from execution 1 still carries 1 when run_ is 2, so OnModeFinish drops it.
    const unsigned run = ++run_;
    decided_ = false;
    engine::Ref<MultiModePlayNode> self(this);
    for (std::size_t i = 0; i < branchModes.size(); ++i) {
        GModeBase* mode = Value(branchModes[i]).get();
        if (!mode) {
            Report("no mode at position " + std::to_string(i));
            // A missing mode is skipped but keeps its place: with entry 0 empty, a win by entry 1
            // still takes output 1.
            continue;
        }
        const int position = static_cast<int>(i);
        mode->Begin([self, run, position](const std::string&) {
            if (MultiModePlayNode* node = self.get()) node->OnModeFinish(run, position);
        });
        ++begun;
    }
    if (begun == 0) {
        Report("no mode to begin");
        return dialogue::Status::Failure;
    }
    return dialogue::Status::Running;
}

void MultiModePlayNode::OnModeFinish(unsigned run, int position) {
    if (run != run_ || decided_) return;
    // Set before stopping the modes and moving on, so a finish or OnStop arriving during either is
    // ignored.
    decided_ = true;
    // Before the tree moves on: the next node may begin one of these modes afresh. The finished one has
    // ended already, so stopping it does nothing.
    StopModes();
    SetStatus(dialogue::Status::Success);
    Continue(position);
    if (levelModeOver) ModePlayNode::LevelModeOver();
}

void MultiModePlayNode::OnStop() {
    // After a finish the next node may already be running these modes again, so they must not be
    // stopped here.
    if (decided_) return;
    decided_ = true;
    StopModes();
}

void MultiModePlayNode::StopModes() {
    for (const auto& entry : branchModes) {
        if (GModeBase* mode = Value(entry).get()) mode->Stop();
    }
}

}  // namespace rv
