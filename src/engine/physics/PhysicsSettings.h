#pragma once

#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The project's physics settings, the asset "ProjectSettings/Physics" when the project has one:
//   {"type": "PhysicsSettings", "gravity": [0, -9.81], "layers": ["Default", ..., "IgnoreCharacter"],
//    "ignoreLayerCollisions": [["IgnoreCharacter", "Default"]]}
// "layers" names layers by their number (built-in entries repeat the built-in name or stay empty);
// "ignoreLayerCollisions" lists pairs of layer names whose 2D colliders never touch, and
// "ignoreLayerCollisions3D" the same for 3D colliders.
class PhysicsSettings : public DataAsset {
    RV_DATA_ASSET(PhysicsSettings, DataAsset)
public:
    static constexpr const char* kAssetName = "ProjectSettings/Physics";

    Vector2 gravity{0.0f, -9.81f};
    Vector3 gravity3D{0.0f, -9.81f, 0.0f};
    int velocityIterations = 8;
    int positionIterations = 3;
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;
    std::vector<std::string> layers;
    std::vector<std::vector<std::string>> ignoreLayerCollisions;
    std::vector<std::vector<std::string>> ignoreLayerCollisions3D;
};

}  // namespace engine
