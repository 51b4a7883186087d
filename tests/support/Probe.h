#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace testing_support {

// A component that writes every lifecycle hook to the trace (see EngineHarness::Hooks) and then runs
// the test's callback for that hook, if one is set. Registered as "Probe"; its serialized field
// "label" names it in the log (the object's name when empty).
class Probe : public engine::Component {
    RV_COMPONENT(Probe, engine::Component)
public:
    using Callback = std::function<void(Probe&)>;
    struct Hooks {
        Callback awake = nullptr, enable = nullptr, start = nullptr, update = nullptr;
        Callback fixedUpdate = nullptr, lateUpdate = nullptr, disable = nullptr, destroy = nullptr;
    };

    Probe() = default;
    explicit Probe(std::string label) : label(std::move(label)) {}
    Probe(std::string label, Hooks hooks) : label(std::move(label)), hooks(std::move(hooks)) {}

    std::string label;
    Hooks hooks;

    // The name this probe logs under.
    std::string who() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Record(std::string_view hook, const Callback& callback);
};

}  // namespace testing_support
