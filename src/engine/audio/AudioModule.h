#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioOptions.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/EngineModule.h"

namespace engine {

class AudioClip;
class Engine;

// Sound output through the mixer: a pool of effect channels and one music channel. The output
// (44100 Hz, stereo, 16-bit) opens on first use. Headless runs write to the "disk" driver's file when
// one is given, else to the "dummy" driver; with a window the system's device is used, falling back to
// "dummy" with one logged line when it cannot be opened. Either way the mixer runs on its own thread
// in real time, not in game time.
// Effects are whole decoded clips on channels of the pool; when every channel is busy the sound
// started longest ago is cut off. Music streams a clip from its file on the mixer's music stream, one
// track at a time.
class AudioModule : public EngineModule {
public:
    explicit AudioModule(Engine& engine, AudioOptions options = {});
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    // The engine's audio module, added with default options when it has none.
    static AudioModule& Of(Engine& engine);

    // Opens the output when not yet open; false when no output at all could be opened.
    bool EnsureOpen();
    bool isOpen() const;
    // The driver in use once open ("disk", "dummy", "pulseaudio", ...).
    const std::string& driverName() const;
    const AudioOptions& options() const;

    // Starts a clip on a free effect channel (or the longest-playing one); an empty voice when
    // nothing could be played. Volumes are 0..1.
    AudioVoice PlayEffect(const std::shared_ptr<AudioClip>& clip, float volume, bool loop);
    // Sounding: started, not finished, stopped, stolen or paused.
    bool IsPlaying(const AudioVoice& voice) const;
    bool IsPaused(const AudioVoice& voice) const;
    void Stop(const AudioVoice& voice);
    void Pause(const AudioVoice& voice);
    void Resume(const AudioVoice& voice);
    void SetVolume(const AudioVoice& voice, float volume);
    // Seconds of the voice's samples the mixer has played out (loops count on).
    double PlayedSeconds(const AudioVoice& voice) const;
    void StopAllEffects();
    int busyEffectChannels() const;

    // Replaces the music playing; false when the clip cannot be played.
    bool PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop = true, float volume = 1.0f);
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();
    void SetMusicVolume(float volume);
    bool isMusicPlaying() const;
    // The clip last given to PlayMusic, until StopMusic.
    const std::shared_ptr<AudioClip>& music() const;

    // Lets go of clips whose sounds have ended.
    void OnEndFrame() override;

private:
    struct Impl;
    bool TryOpen(const std::string& driver, std::string& error);
    void Close();
    bool Owns(const AudioVoice& voice) const;
    // Remembers a clip holding decoded data, to free it before the mixer closes.
    void Track(const std::shared_ptr<AudioClip>& clip);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
