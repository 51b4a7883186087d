#pragma once

#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

// Where live particles are kept: in the object's space (they follow it when it moves) or in the world
// (they stay where they were emitted). Stored as "Local"/"World" or 0/1.
enum class ParticleSimulationSpace { Local = 0, World = 1 };

template <>
struct FieldCodec<ParticleSimulationSpace> {
    static std::string TypeName();
    static bool Read(const Json& v, ParticleSimulationSpace& out, LoadContext& c);
    static bool Write(const ParticleSimulationSpace& value, Json& out, WriteContext& c);
};

}  // namespace engine
