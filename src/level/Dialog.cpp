/*
 * Hands the translated line to the dialogue box and returns while the action is still open; the
 * box's callback is what ends it.
 */
#include "level/Dialog.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "level/UIBranchChoice.h"
#include "localization/LocalizatoinConfig.h"

namespace rv {

RV_REGISTER_DIALOGUE_TYPE(Dialog)

void Dialog::Describe(engine::TypeBuilder<Dialog>& b) {
    b.Field("dialogText", &Dialog::dialogText)
        .Field("dialogArrowLeft", &Dialog::dialogArrowLeft)
        .Field("overDelay", &Dialog::overDelay);
}

void Dialog::OnExecute() {
    const std::string text = dialogText ? dialogText->GetTranslation() : std::string();
    // EndAction is ignored once this run has ended or been stopped.
    UIBranchChoice::ShowDialog(text, dialogArrowLeft, overDelay, [self = engine::Ref<Dialog>(this)] {
        // The box can call back after this action is destroyed; the Ref is then null and nothing
        // happens.
        if (self) self->EndAction(true);
    });
}

}  // namespace rv
