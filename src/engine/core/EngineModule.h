#pragma once

namespace engine {

// A subsystem plugged into the frame loop (physics, rendering, audio). Hooks run at the points of the
// frame the engine contract gives.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    // Start of the frame, after platform events and input.
    virtual void OnBeginFrame() {}
    // Inside each fixed step, after the components' FixedUpdate.
    virtual void OnFixedStep(float /*dt*/) {}
    // After LateUpdate.
    virtual void OnRender() {}
    // After deferred destroys and any scene load.
    virtual void OnEndFrame() {}
};

}  // namespace engine
