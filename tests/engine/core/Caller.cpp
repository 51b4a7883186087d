/*
 * Registers a probe type whose methods can be called by name; each call leaves a mark in the
 * harness's hook log, where tests can check its order.
 */
#include "Caller.h"

#include "engine/core/TypeBuilder.h"
#include "support/EngineHarness.h"

namespace core_tests {

RV_REGISTER_TYPE(Caller)

void Caller::Describe(engine::TypeBuilder<Caller>& b) {
    b.Method("Ping", &Caller::Ping).Method("Pong", &Caller::Pong).Method("Say", &Caller::Say);
}

void Caller::Ping() {
    testing_support::EngineHarness::Mark(who(), "Ping");
}
void Caller::Pong() {
    testing_support::EngineHarness::Mark(who(), "Pong");
}
void Caller::Say(const std::string& text) {
    testing_support::EngineHarness::Mark(who(), "Say " + text);
}

}  // namespace core_tests
