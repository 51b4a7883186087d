/*
 * Delivers a message by method name to a scene object looked up in the current engine, logging a
 * warning when there is no target.
 */
#include "shell/NativeShell.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/World.h"

namespace shell {

bool NativeShell::SendToObject(std::string_view objectName, std::string_view method) {
    engine::Engine* e = engine::Engine::Current();
    // A missing engine is handled like a missing object, so calling this with no engine running
    // merely returns false.
    engine::Object* target = e ? e->world().Find(objectName) : nullptr;
    if (!target) {
        engine::Logger::Instance().Write(
            engine::LogType::Warning,
            "native message " + std::string(method) + ": no object " + std::string(objectName));
        return false;
    }
    return target->SendMessage(method);
}

}  // namespace shell
