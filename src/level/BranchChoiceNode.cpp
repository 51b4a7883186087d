/*
 * Shows a question and a row of choice pictures in the dialogue box, then leaves the node Running
 * until the box calls back. The callback carries the number of the run that opened it, and
 * OnPicked compares that with the node's present run before moving the tree on through the picked
 * index.
 */
#include "level/BranchChoiceNode.h"

#include <string>

#include "dialogue/DialogueTreeController.h"
#include "engine/render/Sprite.h"
#include "level/UIBranchChoice.h"
#include "localization/LocalizatoinConfig.h"

namespace rv {

RV_REGISTER_DIALOGUE_TYPE(BranchChoiceNode)
RV_REGISTER_TYPE(BranchChoiceNode::Choice)

void BranchChoiceNode::Describe(engine::TypeBuilder<BranchChoiceNode>& b) {
    b.Field("dialogText", &BranchChoiceNode::dialogText)
        .Field("dialogArrowLeft", &BranchChoiceNode::dialogArrowLeft)
        .Field("branchChoices", &BranchChoiceNode::branchChoices)
        .Field("init", &BranchChoiceNode::init);
}

void BranchChoiceNode::Choice::Describe(engine::TypeBuilder<Choice>& b) {
    b.Field("Icon", &Choice::Icon).Field("isUnfolded", &Choice::isUnfolded);
}

dialogue::Status BranchChoiceNode::OnExecute() {
    init = true;
    std::vector<std::shared_ptr<engine::Sprite>> icons;
    icons.reserve(branchChoices.size());
    // Null icons are kept too, so a position in this list is also a position in branchChoices.
    for (const Choice& choice : branchChoices) icons.push_back(choice.Icon);
    const std::string text = dialogText ? dialogText->GetTranslation() : std::string();
    // Counted up before the box opens, so the callback holds this entry's own number. After a
    // second entry run_ is 2, and a pick from the first box still brings 1 and is dropped.
    const std::uint64_t run = ++run_;
    UIBranchChoice::CreatChoice(text, dialogArrowLeft, icons,
                                [self = engine::Ref<BranchChoiceNode>(this), run](int index) {
                                    if (self) self->OnPicked(run, index);
                                });
    return dialogue::Status::Running;
}

void BranchChoiceNode::OnPicked(std::uint64_t run, int index) {
    // Only the waiting run of this node may move its tree on.
    const dialogue::DialogueTreeController* tree = controller();
    if (run != run_ || status() != dialogue::Status::Running || !tree || tree->currentNode() != this) return;
    Continue(index);
}

}  // namespace rv
