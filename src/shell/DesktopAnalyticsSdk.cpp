/*
 * Keeps a list of the analytics calls made on it and mirrors each one to the trace, sending
 * nothing out. Init, ActivateApp and LogAppEvent all pass through Record; Init also queues its
 * callback, which the next Tick answers with the configured outcome.
 */
#include "shell/DesktopAnalyticsSdk.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/trace/Trace.h"
#include "engine/util/JsonUtil.h"

namespace shell {

std::vector<DesktopAnalyticsSdk::Call> DesktopAnalyticsSdk::CallsNamed(std::string_view name) const {
    std::vector<Call> out;
    for (const Call& c : calls_) {
        if (c.name == name) out.push_back(c);
    }
    return out;
}

void DesktopAnalyticsSdk::Tick(double /*now*/) {
    if (pendingInits_.empty()) return;
    // The queue is emptied before the callbacks run, so one that calls Init again joins a fresh
    // queue and is answered at a later tick.
    std::vector<InitCallback> due = std::exchange(pendingInits_, {});
    // Set before the callbacks, so IsInitialized is already true inside them after a success.
    if (initSucceeds_) initialized_ = true;
    engine::Trace::Event("sdk", {{"sdk", "analytics"}, {"call", "InitDone"}, {"ok", initSucceeds_}});
    for (InitCallback& done : due) {
        if (done) done(initSucceeds_);
    }
}

void DesktopAnalyticsSdk::Init(InitCallback done) {
    Record({"Init", {}, {}});
    pendingInits_.push_back(std::move(done));
}

void DesktopAnalyticsSdk::ActivateApp() {
    Record({"ActivateApp", {}, {}});
}

void DesktopAnalyticsSdk::LogAppEvent(const std::string& eventName,
                                      const std::map<std::string, std::string>& parameters) {
    Record({"LogAppEvent", eventName, parameters});
}

void DesktopAnalyticsSdk::Record(Call call) {
    // Without an engine or an active trace the event is skipped, but the call is still recorded
    // below.
    if (engine::Engine* e = engine::Engine::Current(); e && e->trace().active()) {
        std::vector<engine::TraceField> fields{{"sdk", "analytics"}, {"call", call.name}};
        if (call.name == "LogAppEvent") {
            engine::Json parameters = engine::Json::object();
            for (const auto& [key, value] : call.parameters) parameters[key] = value;
            fields.emplace_back("event", call.eventName);
            fields.emplace_back("parameters", engine::JsonUtil::Dump(parameters));
        }
        e->trace().Emit("sdk", fields);
    }
    // Moved last, because the trace fields above read from call.
    calls_.push_back(std::move(call));
}

}  // namespace shell
