#pragma once

#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

// What a particle system does to its object once it has stopped and its last particle has died:
// nothing, deactivate the object, destroy it (one-shot effects), or send "OnParticleSystemStopped"
// to the object's components. Stored as "None"/"Disable"/"Destroy"/"Callback" or 0..3.
enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };

template <>
struct FieldCodec<ParticleStopAction> {
    static std::string TypeName();
    static bool Read(const Json& v, ParticleStopAction& out, LoadContext& c);
    static bool Write(const ParticleStopAction& value, Json& out, WriteContext& c);
};

}  // namespace engine
