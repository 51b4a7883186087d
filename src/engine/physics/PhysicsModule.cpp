/*
 * Runs an engine's 2D and 3D physics side by side. The constructor builds both worlds, applies the
 * project's settings if that asset resolves, and hands a raycaster for each world to the event
 * system. Bodies reach the worlds through Of, which creates the module on demand, while Current
 * only looks it up. Each fixed step goes through OnFixedStep to Simulate unless autoSimulation is
 * off.
 */
#include "engine/physics/PhysicsModule.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Logger.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/Physics2DRaycaster.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/physics/Physics3DWorld.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {

namespace {

// Turns pairs of layer names into layer numbers and passes them to `ignore`, so both worlds share
// one parser. A bad entry is logged under `what` and skipped; the rest still apply.
void ApplyIgnoredPairs(const std::vector<std::vector<std::string>>& pairs, const char* what,
                       const std::function<void(int, int)>& ignore) {
    for (const auto& pair : pairs) {
        if (pair.size() != 2) {
            Logger::Instance().Write(LogType::Error,
                                     std::string(what) + ": each entry is a pair of layer names");
            continue;
        }
        const int a = LayerMask::NameToLayer(pair[0]);
        const int b = LayerMask::NameToLayer(pair[1]);
        if (a < 0 || b < 0) {
            // When both names are unknown, only the first is reported.
            Logger::Instance().Write(
                LogType::Error, std::string(what) + ": no layer named '" + (a < 0 ? pair[0] : pair[1]) + "'");
            continue;
        }
        ignore(a, b);
    }
}

}  // namespace

// The raycasters keep references to the worlds, so the worlds must stay declared before them: they
// are then built first and destroyed last.
PhysicsModule::PhysicsModule(Engine& engine)
    : engine_(engine),
      world2D_(std::make_unique<Physics2DWorld>(engine)),
      world3D_(std::make_unique<Physics3DWorld>(engine)),
      raycaster2D_(std::make_unique<Physics2DRaycaster>(*world2D_)),
      raycaster3D_(std::make_unique<PhysicsRaycaster>(*world3D_)) {
    AssetDatabase& assets = engine.assets();
    if (assets.Resolve(PhysicsSettings::kAssetName, {".asset.json"})) {
        if (auto settings = PhysicsSettings::Load(assets, PhysicsSettings::kAssetName))
            ApplySettings(*settings);
    }
    // The engine's event system goes before its modules: nothing unregisters these.
    engine.events().AddRaycaster(raycaster2D_.get());
    engine.events().AddRaycaster(raycaster3D_.get());
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
PhysicsModule::~PhysicsModule() = default;

PhysicsModule& PhysicsModule::Of(Engine& engine) {
    if (auto* m = engine.FindModule<PhysicsModule>()) return *m;
    // The engine can't find the module until AddModule, so the constructor must not reach Of,
    // which would start building another one.
    auto module = std::make_unique<PhysicsModule>(engine);
    PhysicsModule& ref = *module;
    engine.AddModule(std::move(module));
    return ref;
}

PhysicsModule* PhysicsModule::Current() {
    Engine* e = Engine::Current();
    return e ? e->FindModule<PhysicsModule>() : nullptr;
}

// Layer names are set before the ignored pairs, because the pairs are looked up by those names.
void PhysicsModule::ApplySettings(const PhysicsSettings& s) {
    world2D_->SetGravity(s.gravity);
    world3D_->SetGravity(s.gravity3D);
    // Zero or negative iteration counts fall back to 8 and 3.
    world2D_->velocityIterations = s.velocityIterations > 0 ? s.velocityIterations : 8;
    world2D_->positionIterations = s.positionIterations > 0 ? s.positionIterations : 3;
    world2D_->queriesHitTriggers = s.queriesHitTriggers;
    world2D_->queriesStartInColliders = s.queriesStartInColliders;
    world3D_->queriesHitTriggers = s.queriesHitTriggers;
    if (!s.layers.empty()) {
        LayerMask::ResetLayerNames();
        for (std::size_t i = 0; i < s.layers.size(); ++i) {
            const int layer = static_cast<int>(i);
            const std::string& name = s.layers[i];
            if (layer >= LayerMask::kLayerCount) {
                Logger::Instance().Write(LogType::Error, "physics settings: more than 32 layers");
                break;
            }
            // A built-in layer keeps its name: a differing entry only earns a warning, and an
            // empty one passes silently.
            if (LayerMask::IsBuiltIn(layer)) {
                if (!name.empty() && name != LayerMask::LayerToName(layer)) {
                    Logger::Instance().Write(LogType::Warning,
                                             "physics settings: layer " + std::to_string(layer) +
                                                 " is built in as '" + LayerMask::LayerToName(layer) + "'");
                }
                continue;
            }
            if (!name.empty()) LayerMask::SetLayerName(layer, name);
        }
    }
    ApplyIgnoredPairs(s.ignoreLayerCollisions, "ignoreLayerCollisions",
                      [&](int a, int b) { world2D_->IgnoreLayerCollision(a, b, true); });
    ApplyIgnoredPairs(s.ignoreLayerCollisions3D, "ignoreLayerCollisions3D",
                      [&](int a, int b) { world3D_->IgnoreLayerCollision(a, b, true); });
}

// Both worlds finish stepping before any callback goes out, so a 2D contact handler already sees
// the 3D world at its new time.
void PhysicsModule::Simulate(float dt) {
    world2D_->Step(dt);
    world3D_->Step(dt);
    world2D_->DispatchContacts();
    world3D_->DispatchContacts();
}

void PhysicsModule::OnFixedStep(float dt) {
    if (autoSimulation) Simulate(dt);
}

}  // namespace engine
