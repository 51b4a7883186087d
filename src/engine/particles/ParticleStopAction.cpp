/*
 * Loads and saves the stop action by handing one name table to the shared named-enum helpers, so
 * reading and writing use the same spellings.
 */
#include "engine/particles/ParticleStopAction.h"

#include "engine/particles/NamedEnum.h"

namespace engine {

namespace {
// Saved data holds these strings, so renaming one changes the stored format; a new enumerator
// needs its own row here.
constexpr NamedEnum<ParticleStopAction> kActions[] = {{"None", ParticleStopAction::None},
                                                      {"Disable", ParticleStopAction::Disable},
                                                      {"Destroy", ParticleStopAction::Destroy},
                                                      {"Callback", ParticleStopAction::Callback}};
}  // namespace

std::string FieldCodec<ParticleStopAction>::TypeName() {
    return "ParticleStopAction";
}

bool FieldCodec<ParticleStopAction>::Read(const Json& v, ParticleStopAction& out, LoadContext& c) {
    return ReadNamedEnum<ParticleStopAction>(v, out, kActions, c);
}

bool FieldCodec<ParticleStopAction>::Write(const ParticleStopAction& value, Json& out, WriteContext& c) {
    return WriteNamedEnum<ParticleStopAction>(value, out, kActions, c);
}

}  // namespace engine
