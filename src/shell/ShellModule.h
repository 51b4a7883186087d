#pragma once

#include <memory>

#include "engine/core/EngineModule.h"
#include "shell/NativeShell.h"

namespace engine {
class Engine;
}

namespace shell {

// Holds the running engine's native shell and gives it the clock at the start of every frame.
class ShellModule final : public engine::EngineModule {
public:
    ShellModule(engine::Engine& engine, std::unique_ptr<NativeShell> shell)
        : engine_(engine), shell_(std::move(shell)) {}

    // Makes `shell` the engine's native shell, replacing an earlier one; returns it.
    template <class T>
    static T& Install(engine::Engine& engine, std::unique_ptr<T> shell) {
        T& ref = *shell;
        InstallShell(engine, std::move(shell));
        return ref;
    }
    // The running engine's shell; null when none is installed or no engine runs.
    static NativeShell* Current();

    NativeShell& shell() { return *shell_; }
    void OnBeginFrame() override;

private:
    static void InstallShell(engine::Engine& engine, std::unique_ptr<NativeShell> shell);
    engine::Engine& engine_;
    std::unique_ptr<NativeShell> shell_;
};

}  // namespace shell
