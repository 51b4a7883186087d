/*
 * Finds or creates the per-run localization state as a module of the running engine, which owns
 * it.
 */
#include "localization/LocalizationState.h"

#include "engine/core/Engine.h"
#include "localization/LocalizationSetting.h"
#include "localization/SettingAsset.h"

namespace rv {

LocalizationState* LocalizationState::Of() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    if (auto* s = e->FindModule<LocalizationState>()) return s;
    auto state = std::make_unique<LocalizationState>();
    // Taken before the move, which leaves `state` empty.
    LocalizationState* raw = state.get();
    e->AddModule(std::move(state));
    return raw;
}

}  // namespace rv
