/*
 * Asks the dialogue box to hide its bubble and ends the action in the same call.
 */
#include "level/DialogHide.h"

#include "engine/core/TypeBuilder.h"
#include "level/UIBranchChoice.h"

namespace rv {

RV_REGISTER_DIALOGUE_TYPE(DialogHide)

void DialogHide::Describe(engine::TypeBuilder<DialogHide>&) {}

void DialogHide::OnExecute() {
    UIBranchChoice::HideDialog();
    EndAction(true);
}

}  // namespace rv
