#pragma once

#include <string>

#include "engine/anim/AnimatorStateBehaviour.h"
#include "engine/core/TypeBuilder.h"

namespace rv {

// Attached to an animator state: entering the state plays "Common:" + the sound key, when one is set.
// Field: "m_SoundKey".
class SoundEffectStateMachine : public engine::AnimatorStateBehaviour {
    RV_STRUCT(SoundEffectStateMachine)
public:
    SoundEffectStateMachine() = default;
    explicit SoundEffectStateMachine(std::string soundKey) : m_SoundKey(std::move(soundKey)) {}

    std::string m_SoundKey;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info) override;
};

}  // namespace rv
