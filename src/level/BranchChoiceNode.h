#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dialogue/DialogueNode.h"
#include "engine/core/TypeBuilder.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace rv {

class LocalizatoinConfig;

// Asks the player to pick one of several pictures in the dialogue box, with a question above them,
// and continues the tree through the output of the picked picture (one output per choice).
// Parameters: "dialogText" (localized text asset or null), "dialogArrowLeft", "branchChoices" (list of
// {"Icon": sprite asset, "isUnfolded": bool}), "init".
class BranchChoiceNode : public dialogue::DialogueNode {
    RV_DIALOGUE_TYPE(BranchChoiceNode, dialogue::DialogueNode)
public:
    struct Choice {
        RV_STRUCT(Choice)
    public:
        std::shared_ptr<engine::Sprite> Icon;
        bool isUnfolded = false;  // authoring only
    };

    std::shared_ptr<LocalizatoinConfig> dialogText;
    bool dialogArrowLeft = false;
    std::vector<Choice> branchChoices;
    bool init = false;

    bool NeedsActor() const override { return true; }
    dialogue::Status OnExecute() override;

private:
    void OnPicked(std::uint64_t run, int index);

    std::uint64_t run_ = 0;  // grows with every entry, so a late pick of an earlier run is ignored
};

}  // namespace rv
