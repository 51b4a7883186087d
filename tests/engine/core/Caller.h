#pragma once

#include <string>

#include "support/Probe.h"

namespace core_tests {

// A probe with methods callable by name: "Ping" and "Pong" log themselves, "Say" logs its argument.
class Caller : public testing_support::Probe {
    RV_COMPONENT(Caller, testing_support::Probe)
public:
    using Probe::Probe;
    void Ping();
    void Pong();
    void Say(const std::string& text);
};

}  // namespace core_tests
