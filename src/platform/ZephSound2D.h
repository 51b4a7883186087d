#pragma once

#include <memory>
#include <string>

namespace engine {
class AudioClip;
}

namespace rv {

// The sound service: one background track on the audio module's music stream and effects on its
// effect channels, with two mute switches kept in the preference store. Its state belongs to the
// running engine (a new run starts fresh); without an engine nothing plays.
class ZephSound2D {
public:
    static constexpr const char* kMuteSoundEffectKey = "isSound2DMuteSoundEffect";
    static constexpr const char* kMuteBackgroundKey = "isSound2DMuteBackground";
    static constexpr const char* kMuteKey = "isSound2DMute";
    static constexpr const char* kAudioFolder = "Audio/";

    // Stored as 1 (muted) and 0; read once a run, written at once on every set.
    static bool MuteSoundEffect();
    static void SetMuteSoundEffect(bool mute);
    static bool MuteBackground();
    // Also mutes or unmutes the background track already playing.
    static void SetMuteBackground(bool mute);
    // The stored "isSound2DMute" switch; the game never writes it.
    static bool Mute();

    // What the background source holds now.
    struct BackgroundSource {
        std::shared_ptr<engine::AudioClip> clip;  // the track started last; null before any
        float volume = 1.0f;                      // the volume asked for
        bool mute = false;                        // silenced by the background switch
        bool isPlaying = false;                   // the music stream is sounding this track
    };
    static BackgroundSource BgAudioSource();

    // Starts a clip after `delay` game seconds; -1 without a clip, with effects muted, or when the
    // output cannot play it. Ids count up through the run and are never reused.
    static int PlayEffect(const std::shared_ptr<engine::AudioClip>& clip, bool loop, float volume,
                          float delay = 0.0f);
    // Plays a clip once without an id; false when nothing was started.
    static bool PlayEffectOneShot(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    // An effect started or waiting for its delay, and not paused.
    static bool IsPlayEffect(int id);
    static void StopEffect(int id);
    static void PauseEffect(int id);
    static void ResumeEffect(int id);
    // Stops every effect of the service, waiting ones included.
    static void StopAllEffect();

    // Loops "Audio/" + `name` on the background source, muted while the background switch is on.
    // Nothing happens when `name` is the track started last; a missing clip is only logged. True when
    // a track was started.
    static bool PlayBackgroundMusic(const std::string& name, float volume);
};

}  // namespace rv
