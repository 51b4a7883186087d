/*
 * Stops a sound effect under the same prefixed key that PlayAudio builds, then ends with success
 * in the same call.
 */
#include "level/StopAudio.h"

#include "engine/core/TypeBuilder.h"
#include "platform/Common.h"
#include "platform/SoundTemplate.h"

namespace rv {

RV_REGISTER_DIALOGUE_TYPE(StopAudio)

void StopAudio::Describe(engine::TypeBuilder<StopAudio>& b) {
    b.Field("audioKey", &StopAudio::audioKey);
}

void StopAudio::OnExecute() {
    Common::StopSoundEffect(SoundTemplate::kKeyPrefix + audioKey);
    EndAction(true);
}

}  // namespace rv
