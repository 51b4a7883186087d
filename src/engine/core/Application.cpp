/*
 * Forwards application-wide queries and controls to the current engine. Without one, the frame
 * rate reads 60, focus is false, the data path is empty and the setters do nothing. The version
 * and the log signal need no engine.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"

namespace engine {

int Application::targetFrameRate() {
    Engine* e = Engine::Current();
    return e ? e->time().targetFrameRate : 60;
}

void Application::SetTargetFrameRate(int fps) {
    if (Engine* e = Engine::Current()) e->time().targetFrameRate = fps;
}

bool Application::isFocused() {
    Engine* e = Engine::Current();
    return e && e->focused();
}

// Only raises a flag; a frame already running goes on to its end.
void Application::Quit() {
    if (Engine* e = Engine::Current()) e->Quit();
}

std::string Application::version() { return RV_VERSION; }

std::string Application::persistentDataPath() {
    Engine* e = Engine::Current();
    return e ? e->config().dataDir.string() : std::string();
}

Signal<const std::string&, const std::string&, LogType>& Application::logMessageReceived() {
    return Logger::Instance().messageReceived;
}

}  // namespace engine
