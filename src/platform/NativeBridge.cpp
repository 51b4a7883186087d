/*
 * Traces native calls while a trace is active and looks up the current shell for the caller.
 */
#include "platform/NativeBridge.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "shell/ShellModule.h"

namespace rv {

shell::NativeShell* NativeBridge::Call(std::string_view name, const std::vector<engine::TraceField>& args) {
    // The field list is built only for an active trace; the call name precedes the caller's
    // arguments.
    if (engine::Engine* e = engine::Engine::Current(); e && e->trace().active()) {
        std::vector<engine::TraceField> fields;
        fields.reserve(args.size() + 1);
        fields.emplace_back("call", name);
        fields.insert(fields.end(), args.begin(), args.end());
        e->trace().Emit("native", fields);
    }
    shell::NativeShell* s = shell::ShellModule::Current();
    if (!s)
        engine::Logger::Instance().Write(engine::LogType::Warning,
                                         "no native shell: " + std::string(name) + " ignored");
    return s;
}

shell::ShellEvents& NativeBridge::Events() {
    if (shell::NativeShell* s = shell::ShellModule::Current()) return s->events();
    // Lives until the program ends, so the returned reference stays valid; listeners connected
    // here do not move to a shell installed later.
    static shell::ShellEvents detached;
    return detached;
}

}  // namespace rv
