/*
 * Keeps one application object alive across scenes and turns the engine's pause callback into
 * background and foreground signals.
 */
#include "platform/ZephApplication.h"

#include "engine/core/Application.h"
#include "engine/core/Logger.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace rv {

RV_REGISTER_TYPE(ZephApplication)

namespace {
engine::Ref<ZephApplication>& Instance() {
    static engine::Ref<ZephApplication> app;
    return app;
}
}  // namespace

void ZephApplication::Describe(engine::TypeBuilder<ZephApplication>&) {}

ZephApplication* ZephApplication::instance() {
    return Instance().get();
}

void ZephApplication::Awake() {
    // A duplicate leaves before SuperOnAwake, so derived creation work does not run for it.
    if (ZephApplication* existing = instance(); existing && existing != this) {
        engine::Logger::Instance().Write(
            engine::LogType::Warning, "a second application object '" + gameObject().name() + "' is removed");
        gameObject().world().Destroy(&gameObject());
        return;
    }
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    // Set before SuperOnAwake, so the derived class can already use instance().
    Instance() = this;
    gameObject().world().DontDestroyOnLoad(&gameObject());
    SuperOnAwake();
}

void ZephApplication::OnDestroy() {
    // A removed duplicate must not clear the real instance.
    if (Instance() == this) Instance().reset();
}

void ZephApplication::OnApplicationPause(bool paused) {
    // Keeps a duplicate awaiting destruction from raising the signals.
    if (instance() != this) return;
    if (paused) {
        onApplicationDidEnterBackground.Raise();
    } else {
        onApplicationWillEnterForeground.Raise();
    }
}

}  // namespace rv
