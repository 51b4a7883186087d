#pragma once

#include <vector>

#include "engine/core/TypeBuilder.h"

namespace engine {

// A factor over a particle's life (0 at birth, 1 at death): linear between keys, held beyond the first
// and last. Without keys it is 1. Serialized: {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}.
struct LifetimeCurve {
    RV_STRUCT(LifetimeCurve)
public:
    struct Key {
        RV_STRUCT(Key)
    public:
        float time = 0.0f;
        float value = 1.0f;
    };

    std::vector<Key> keys;

    float Evaluate(float t) const;
};

}  // namespace engine
