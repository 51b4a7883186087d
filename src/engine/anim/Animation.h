#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationPose.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/WrapMode.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationClip;
struct AnimationEvent;

// Plays clips on its object, one at a time, sampled in Update with game time (or unscaled time).
// Clips are named by their own name ("Door" for "Anim/Door") unless added under another name.
// A clip that plays once stops exactly at its end, holding the last key; events of the clip call
// methods by name on the object.
// Fields: "clip" (the default clip), "clips", "playAutomatically", "wrapMode", "unscaledTime".
class Animation : public Component {
    RV_COMPONENT(Animation, Component)
public:
    std::shared_ptr<AnimationClip> clip;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;          // plays the default clip when enabled
    WrapMode wrapMode = WrapMode::Default;  // Default: each clip's own
    bool unscaledTime = false;

    // Adds a clip under a name (its own name when empty), replacing a clip of that name.
    void AddClip(std::shared_ptr<AnimationClip> c, std::string name = {});
    void RemoveClip(std::string_view name);
    AnimationState* GetState(std::string_view name);
    std::size_t clipCount();

    // Plays the default clip, or the named one, from its start; other clips stop. A clip already
    // playing goes on. The clip's first pose is applied at once. False (logged) without such a clip.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    // Back to the start; a playing clip goes on from there.
    void Rewind(std::string_view name);
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Applies the playing clip at its current time now.
    void Sample();

    void OnEnable() override;
    void Update() override;

private:
    void SyncStates();
    AnimationState* Find(std::string_view name) const;
    bool PlayState(AnimationState& state);
    WrapMode EffectiveWrap(const AnimationState& state) const;
    void ApplyState(AnimationState& state);

    std::vector<std::unique_ptr<AnimationState>> states_;
    AnimationPose pose_;
    std::vector<const AnimationEvent*> passed_;
    bool autoPlayPending_ = false;
};

}  // namespace engine
