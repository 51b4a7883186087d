/*
 * Polls the network on each update and closes the window once it is available, skipping the check
 * while a close is already under way.
 */
#include "ui/UINetWarning.h"

#include "engine/core/TypeBuilder.h"
#include "platform/ZephUtils.h"

namespace rv {

RV_REGISTER_TYPE(UINetWarning)

void UINetWarning::Describe(engine::TypeBuilder<UINetWarning>& b) {
    b.Method("Close", &UINetWarning::Close);
}

void UINetWarning::Update() {
    if (!closing() && ZephUtils::IsNetworkAvailable()) Close();
}

}  // namespace rv
