/*
 * Maps each serialized key of a burst to its member, so a member can be renamed while its key
 * stays.
 */
#include "engine/particles/ParticleBurst.h"

namespace engine {

RV_REGISTER_TYPE(ParticleBurst)

void ParticleBurst::Describe(TypeBuilder<ParticleBurst>& b) {
    b.Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count)
        .Field("cycles", &ParticleBurst::cycles)
        .Field("interval", &ParticleBurst::interval);
}

}  // namespace engine
