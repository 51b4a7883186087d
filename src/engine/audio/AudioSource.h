#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioModule;

// Plays a clip on one of the audio module's effect channels. Play restarts the clip; PlayDelayed
// waits the given game seconds first; PlayOneShot plays another clip over it on a channel of its own,
// which Stop leaves alone. Disabling or destroying the source silences everything it started.
// Volume and mute changes reach sounds already playing on the next Update.
// Fields: "clip", "loop", "volume", "playOnAwake" (plays when enabled), "mute".
class AudioSource : public Component {
    RV_COMPONENT(AudioSource, Component)
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    bool playOnAwake = true;
    bool mute = false;

    // Without a clip these do nothing (a missing clip asset has been reported where it was loaded).
    void Play();
    void PlayDelayed(float seconds);
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    // The clip started by Play is sounding: not finished, stopped, paused or cut off by a newer sound.
    bool isPlaying() const;
    bool isPaused() const;
    // A PlayDelayed still waiting.
    bool isWaiting() const { return delay_ >= 0.0; }
    // Seconds into the clip (within the clip for a loop); 0 when nothing plays.
    float time() const;
    /// The position in [0, length) of a clip of `length` seconds after `playedSeconds` of its samples
    /// (a loop comes round to 0; a clip played out stays just below its end); 0 for an empty clip.
    static float PositionInClip(double playedSeconds, float length, bool loop);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct OneShot {
        AudioVoice voice;
        float scale;
    };
    // The engine's module; made when `create` and there is none yet.
    AudioModule* Module(bool create) const;
    float EffectiveVolume() const;
    void Silence();

    AudioVoice voice_;
    std::vector<OneShot> oneShots_;
    double delay_ = -1.0;  // game seconds left before a delayed Play; negative when none
    bool paused_ = false;
    float appliedVolume_ = -1.0f;
};

}  // namespace engine
