#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// One live particle. Position and velocity are in the system's simulation space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color startColor = Color::White();
    float startSize = 1.0f;
    float lifetime = 1.0f;
    float age = 0.0f;

    // 0 at birth, 1 at death.
    float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

}  // namespace engine
