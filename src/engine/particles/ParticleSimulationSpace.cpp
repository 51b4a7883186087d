/*
 * Stores the simulation space setting in JSON by passing one table of names to the shared
 * enumeration helpers, so reading and writing cannot disagree.
 */
#include "engine/particles/ParticleSimulationSpace.h"

#include "engine/particles/NamedEnum.h"

namespace engine {

namespace {
// A new enumerator needs an entry here, or it can be neither read nor written without an error.
constexpr NamedEnum<ParticleSimulationSpace> kSpaces[] = {{"Local", ParticleSimulationSpace::Local},
                                                          {"World", ParticleSimulationSpace::World}};
}  // namespace

std::string FieldCodec<ParticleSimulationSpace>::TypeName() {
    return "ParticleSimulationSpace";
}

bool FieldCodec<ParticleSimulationSpace>::Read(const Json& v, ParticleSimulationSpace& out, LoadContext& c) {
    return ReadNamedEnum<ParticleSimulationSpace>(v, out, kSpaces, c);
}

bool FieldCodec<ParticleSimulationSpace>::Write(const ParticleSimulationSpace& value, Json& out,
                                                WriteContext& c) {
    return WriteNamedEnum<ParticleSimulationSpace>(value, out, kSpaces, c);
}

}  // namespace engine
