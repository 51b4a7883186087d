/*
 * Listens to the engine's log stream and posts a signed JSON report for exceptions and failed
 * assertions. Awake subscribes, OnLogMessage filters the messages, and Report builds the body
 * through ExceptionHandlerData and hands it to the HTTP module. The reporting_ flag spans the
 * whole handling of a message, so logging done meanwhile does not start another report.
 */
#include "telemetry/ExceptionHandler.h"

#include "core/DeploySettings.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/net/HttpModule.h"
#include "engine/net/Md5.h"
#include "platform/ZephUtils.h"
#include "telemetry/ExceptionHandlerData.h"

namespace rv {

RV_REGISTER_TYPE(ExceptionHandler)

namespace {

constexpr std::string_view kSecureScheme = "https://";

}  // namespace

void ExceptionHandler::Describe(engine::TypeBuilder<ExceptionHandler>& b) {
    b.Field("IsHandler", &ExceptionHandler::IsHandler);
    b.Field("IsQuitWhenException", &ExceptionHandler::IsQuitWhenException);
}

std::string ExceptionHandler::URL() {
    return DeploySettings::Current().crashLogService + kLogPath;
}

void ExceptionHandler::Awake() {
    // Read only here: switching IsHandler later neither subscribes nor unsubscribes the component.
    if (!IsHandler) return;
    // The callback holds a Ref and checks it at each message, so it does nothing once the
    // component is gone.
    engine::Ref<ExceptionHandler> self(this);
    connection_ = engine::Logger::Instance().messageReceived.Connect(
        [self](const std::string& message, const std::string& stack, engine::LogType type) {
            if (ExceptionHandler* h = self.get()) h->OnLogMessage(message, stack, type);
        });
    // Keeps the object across world changes, so that reporting goes on after the first scene.
    gameObject().world().DontDestroyOnLoad(&gameObject());
}

void ExceptionHandler::OnDestroy() {
    // Unsubscribed whenever subscribed, even if IsHandler was switched off since.
    if (!connection_) return;
    // connection_ has a value only while subscribed, so a component that never subscribed returns
    // above.
    engine::Logger::Instance().messageReceived.Disconnect(*connection_);
    connection_.reset();
}

void ExceptionHandler::OnLogMessage(const std::string& message, const std::string& stack,
                                    engine::LogType type) {
    if (reporting_) return;
    if (type != engine::LogType::Exception && type != engine::LogType::Assert) return;
    reporting_ = true;
    // Without a network the message is dropped, not queued, and the application does not quit
    // either.
    if (ZephUtils::IsNetworkAvailable()) {
        Report(type, message, stack);
        // Follows Report whatever its outcome, so the application also quits when the report was
        // dropped.
        if (IsQuitWhenException) engine::Application::Quit();
    }
    reporting_ = false;
}

void ExceptionHandler::Report(engine::LogType type, const std::string& message, const std::string& stack) {
    const std::string url = URL();
    // The report carries the device id: it only travels encrypted.
    if (!url.starts_with(kSecureScheme)) {
        engine::Debug::LogError("crash log service is not an https address; report dropped");
        return;
    }
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return;
    const std::string json = ExceptionHandlerData::Packages(type, message, stack).ToJson();
    engine::HttpRequest request;
    request.method = "POST";
    request.url = url;
    // The signature is the MD5 of the body followed by the application id. It must be computed
    // over the very text sent as the body, so any change to json has to come before this.
    request.headers = {{"Content-Type", "application/json"},
                       {"sign", engine::Md5::Hex(json + DeploySettings::Current().applicationId)}};
    request.body = json;
    // The empty callback means the outcome of the request is ignored.
    engine::HttpModule::Of(*engine).Send(std::move(request), {});
}

}  // namespace rv
