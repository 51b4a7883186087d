#pragma once

#include <memory>

#include "engine/core/EngineModule.h"

namespace engine {

class Engine;
class Physics2DRaycaster;
class Physics2DWorld;
class Physics3DWorld;
class PhysicsRaycaster;
class PhysicsSettings;

// The physics of one engine: the 2D and the 3D world, stepped together in every fixed step (after the
// components' FixedUpdate), then their contact callbacks. Made on first use by any body or collider
// (or by a test adding it); it reads the project's physics settings when the project has them, and
// registers the pointer raycasters for 2D and 3D colliders seen through the main camera.
class PhysicsModule final : public EngineModule {
public:
    explicit PhysicsModule(Engine& engine);
    ~PhysicsModule() override;

    // The engine's physics, added on first use.
    static PhysicsModule& Of(Engine& engine);
    // The current engine's physics; null when it has none yet.
    static PhysicsModule* Current();

    Engine& engine() const { return engine_; }
    Physics2DWorld& world2D() { return *world2D_; }
    Physics3DWorld& world3D() { return *world3D_; }
    Physics2DRaycaster& raycaster2D() { return *raycaster2D_; }
    PhysicsRaycaster& raycaster3D() { return *raycaster3D_; }

    // Steps both worlds by dt, then sends the callbacks of both.
    void Simulate(float dt);
    // Off: fixed steps leave the worlds alone (a test or tool calls Simulate itself).
    bool autoSimulation = true;

    void ApplySettings(const PhysicsSettings& settings);

    void OnFixedStep(float dt) override;

private:
    Engine& engine_;
    std::unique_ptr<Physics2DWorld> world2D_;
    std::unique_ptr<Physics3DWorld> world3D_;
    std::unique_ptr<Physics2DRaycaster> raycaster2D_;
    std::unique_ptr<PhysicsRaycaster> raycaster3D_;
};

}  // namespace engine
