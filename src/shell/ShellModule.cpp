/*
 * Keeps a single native shell module on the engine and passes it the unscaled time each frame.
 */
#include "shell/ShellModule.h"

#include "engine/core/Engine.h"

namespace shell {

void ShellModule::InstallShell(engine::Engine& engine, std::unique_ptr<NativeShell> shell) {
    if (auto* existing = engine.FindModule<ShellModule>()) {
        // The old shell is destroyed here, so references to it must not outlive this call.
        existing->shell_ = std::move(shell);
        return;
    }
    engine.AddModule(std::make_unique<ShellModule>(engine, std::move(shell)));
}

NativeShell* ShellModule::Current() {
    engine::Engine* e = engine::Engine::Current();
    ShellModule* m = e ? e->FindModule<ShellModule>() : nullptr;
    return m ? m->shell_.get() : nullptr;
}

void ShellModule::OnBeginFrame() {
    shell_->Tick(engine_.time().unscaledTime);
}

}  // namespace shell
