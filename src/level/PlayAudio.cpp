/*
 * Plays a sound effect by its key, straight from OnExecute when there is no delay, otherwise from
 * the first OnUpdate whose elapsed time has reached it, for example 0.5 seconds.
 */
#include "level/PlayAudio.h"

#include "engine/core/TypeBuilder.h"
#include "platform/Common.h"
#include "platform/SoundTemplate.h"

namespace rv {

RV_REGISTER_DIALOGUE_TYPE(PlayAudio)

void PlayAudio::Describe(engine::TypeBuilder<PlayAudio>& b) {
    b.Field("audioKey", &PlayAudio::audioKey).Field("delay", &PlayAudio::delay);
}

void PlayAudio::OnExecute() {
    if (delay <= 0.0f) PlayAndEnd();
}

void PlayAudio::OnUpdate() {
    if (elapsedTime() >= delay) PlayAndEnd();
}

void PlayAudio::PlayAndEnd() {
    Common::PlaySoundEffect(SoundTemplate::kKeyPrefix + audioKey);
    EndAction(true);
}

}  // namespace rv
