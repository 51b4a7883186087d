/*
 * Sets up the application's root object and turns the engine's pause callback into background and
 * foreground signals. Awake claims the single instance first, and the remaining setup runs only if
 * that succeeds.
 */
#include "platform/ZephApplication.h"

#include "core/SceneSingleton.h"
#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace rv {

RV_REGISTER_TYPE(ZephApplication)

void ZephApplication::Describe(engine::TypeBuilder<ZephApplication>&) {}

ZephApplication* ZephApplication::instance() {
    return SceneSingleton<ZephApplication>::Get();
}

void ZephApplication::Awake() {
    if (!SceneSingleton<ZephApplication>::Claim(*this, SecondCopy::Object, engine::LogType::Warning,
                                                "a second application object '" + gameObject().name() +
                                                    "' is removed"))
        return;
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    gameObject().world().DontDestroyOnLoad(&gameObject());
    // Comes last, so derived setup already finds instance() set and the object kept across scene
    // loads.
    SuperOnAwake();
}

void ZephApplication::OnDestroy() {
    SceneSingleton<ZephApplication>::Clear(*this);
}

void ZephApplication::OnApplicationPause(bool paused) {
    // A copy that is not the registered instance raises no signals.
    if (instance() != this) return;
    if (paused) {
        onApplicationDidEnterBackground.Raise();
    } else {
        onApplicationWillEnterForeground.Raise();
    }
}

}  // namespace rv
