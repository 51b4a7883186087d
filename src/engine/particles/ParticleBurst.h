#pragma once

#include "engine/core/TypeBuilder.h"

namespace engine {

// A number of particles emitted at once at `time` seconds into each cycle of the system, repeated
// `cycles` times `interval` seconds apart (cycles 0: repeated until the cycle ends).
// Serialized: {"time": 0, "count": 30, "cycles": 1, "interval": 0.1}.
struct ParticleBurst {
    RV_STRUCT(ParticleBurst)
public:
    float time = 0.0f;
    int count = 30;
    int cycles = 1;
    float interval = 0.01f;
};

}  // namespace engine
