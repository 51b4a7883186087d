#pragma once

#include <string_view>
#include <vector>

#include "engine/trace/Trace.h"
#include "shell/NativeShell.h"

namespace rv {

// Where the bridge classes reach the native shell: every call is traced as "native" with its name and
// the arguments that may be shown, then goes to the running engine's shell.
class NativeBridge {
public:
    // Traces the call and returns the shell; null, with a warning, when no shell is installed.
    static shell::NativeShell* Call(std::string_view name, const std::vector<engine::TraceField>& args = {});
    // The shell's events; without a shell, a set that is never raised.
    static shell::ShellEvents& Events();
};

}  // namespace rv
