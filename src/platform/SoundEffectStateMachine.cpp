/*
 * Plays a sound when an animator state is entered; the field holds the key without its prefix, so
 * "gun" asks for "Common:gun" and an empty key plays nothing.
 */
#include "platform/SoundEffectStateMachine.h"

#include "platform/Common.h"
#include "platform/SoundTemplate.h"

namespace rv {

RV_REGISTER_TYPE(SoundEffectStateMachine)

void SoundEffectStateMachine::Describe(engine::TypeBuilder<SoundEffectStateMachine>& b) {
    b.Field("m_SoundKey", &SoundEffectStateMachine::m_SoundKey);
}

void SoundEffectStateMachine::OnStateEnter(engine::Animator& /*animator*/,
                                           const engine::AnimatorStateInfo& /*info*/) {
    if (!m_SoundKey.empty()) Common::PlaySoundEffect(SoundTemplate::kKeyPrefix + m_SoundKey);
}

}  // namespace rv
