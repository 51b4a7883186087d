/*
 * Logs lifecycle hooks and lets a test act inside them. The overrides all pass through Record,
 * which marks the hook in the trace under who() and then runs the callback, if there is one.
 */
#include "support/Probe.h"

#include "engine/core/TypeBuilder.h"
#include "support/EngineHarness.h"

namespace testing_support {

RV_REGISTER_TYPE(Probe)

void Probe::Describe(engine::TypeBuilder<Probe>& b) {
    b.Field("label", &Probe::label);
}

std::string Probe::who() const {
    return label.empty() ? gameObject().name() : label;
}

void Probe::Record(std::string_view hook, const Callback& callback) {
    // Marked before the callback runs, so hooks that the callback sets off in other probes come
    // later in the log.
    EngineHarness::Mark(who(), hook);
    // A copy: the callback may destroy this probe (and with it the original) while it runs.
    if (Callback run = callback) run(*this);
}

void Probe::Awake() {
    Record("Awake", hooks.awake);
}
void Probe::OnEnable() {
    Record("OnEnable", hooks.enable);
}
void Probe::Start() {
    Record("Start", hooks.start);
}
void Probe::Update() {
    Record("Update", hooks.update);
}
void Probe::FixedUpdate() {
    Record("FixedUpdate", hooks.fixedUpdate);
}
void Probe::LateUpdate() {
    Record("LateUpdate", hooks.lateUpdate);
}
void Probe::OnDisable() {
    Record("OnDisable", hooks.disable);
}
void Probe::OnDestroy() {
    Record("OnDestroy", hooks.destroy);
}

}  // namespace testing_support
