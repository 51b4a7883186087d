/*
 * Turns play, pause and stop requests into calls on the audio module and keeps the voices it gets
 * back, so that they can be controlled later. Play puts the main clip in voice_, while PlayOneShot
 * adds to oneShots_. Update drives what takes time: it counts delay_ down to a Play and passes
 * volume changes on to the voices. Disabling or destroying the source ends in Silence, which stops
 * both kinds of voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

RV_REGISTER_TYPE(AudioSource)

void AudioSource::Describe(TypeBuilder<AudioSource>& b) {
    b.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute);
}

// Callers that start a sound pass true; the rest pass false, so that asking about or stopping a
// sound never creates the module. Null without a current engine.
AudioModule* AudioSource::Module(bool create) const {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    return create ? &AudioModule::Of(*e) : e->FindModule<AudioModule>();
}

float AudioSource::EffectiveVolume() const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    delay_ = -1.0;
    paused_ = false;
    if (!clip) return;
    AudioModule* m = Module(true);
    if (!m) return;
    // The old voice is stopped first, or a restart would overlap itself.
    m->Stop(voice_);
    appliedVolume_ = EffectiveVolume();
    voice_ = m->PlayEffect(clip, appliedVolume_, loop);
}

void AudioSource::PlayDelayed(float seconds) {
    // Written as a negation so that NaN, like zero and negatives, plays at once.
    if (!(seconds > 0.0f)) {
        Play();
        return;
    }
    if (AudioModule* m = Module(false)) m->Stop(voice_);
    voice_ = {};
    paused_ = false;
    delay_ = seconds;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    AudioModule* m = Module(true);
    if (!m) return;
    // Only negatives are cut off: volume 0.5 with scale 3 asks the module for 1.5.
    const float scale = std::max(volumeScale, 0.0f);
    AudioVoice v = m->PlayEffect(oneShot, EffectiveVolume() * scale, false);
    if (!v) return;
    // Finished shots are dropped here, so the list does not grow with every shot. Paused ones
    // stay, or UnPause could not resume them.
    std::erase_if(oneShots_,
                  [m](const OneShot& o) { return !m->IsPlaying(o.voice) && !m->IsPaused(o.voice); });
    oneShots_.push_back({v, scale});
}

void AudioSource::Stop() {
    delay_ = -1.0;
    paused_ = false;
    if (AudioModule* m = Module(false)) m->Stop(voice_);
    voice_ = {};
}

void AudioSource::Pause() {
    // Set before the module lookup, because it also holds the countdown in Update, which needs no
    // module.
    paused_ = true;
    AudioModule* m = Module(false);
    if (!m) return;
    m->Pause(voice_);
    for (const OneShot& o : oneShots_) m->Pause(o.voice);
}

void AudioSource::UnPause() {
    paused_ = false;
    AudioModule* m = Module(false);
    if (!m) return;
    m->Resume(voice_);
    for (const OneShot& o : oneShots_) m->Resume(o.voice);
}

bool AudioSource::isPlaying() const {
    const AudioModule* m = Module(false);
    return m && m->IsPlaying(voice_);
}

bool AudioSource::isPaused() const {
    const AudioModule* m = Module(false);
    return m && m->IsPaused(voice_);
}

float AudioSource::time() const {
    const AudioModule* m = Module(false);
    if (!m || !clip || (!m->IsPlaying(voice_) && !m->IsPaused(voice_))) return 0.0f;
    return PositionInClip(m->PlayedSeconds(voice_), clip->length(), loop);
}

// For a 2 second clip after 5 seconds, a loop gives fmod(5, 2) = 1, and a single play gives the
// float just below 2.
float AudioSource::PositionInClip(double playedSeconds, float length, bool loop) {
    if (!(length > 0.0f) || !(playedSeconds > 0.0)) return 0.0f;
    const double len = length;
    const double within = loop ? std::fmod(playedSeconds, len) : std::min(playedSeconds, len);
    // Just short of a wrap (or of the end) the position rounds to the length itself in float.
    const auto position = static_cast<float>(within);
    if (position < length) return position;
    return loop ? 0.0f : std::nextafter(length, 0.0f);
}

void AudioSource::Silence() {
    // Cleared before the module lookup, so a waiting Play is cancelled even when there is no
    // module yet.
    delay_ = -1.0;
    AudioModule* m = Module(false);
    if (!m) return;
    m->Stop(voice_);
    for (const OneShot& o : oneShots_) m->Stop(o.voice);
    voice_ = {};
    oneShots_.clear();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Silence();
}

void AudioSource::OnDestroy() {
    Silence();
}

void AudioSource::Update() {
    // With 0.05 left and frames of 0.02, Play runs on the third Update. It sets delay_ back to -1,
    // so it fires once.
    if (delay_ >= 0.0 && !paused_) {
        delay_ -= Time::deltaTime();
        // Frame times summed in floats may fall a hair short of the delay.
        if (delay_ <= 1e-6) Play();
    }
    const float v = EffectiveVolume();
    if (v == appliedVolume_) return;
    // appliedVolume_ starts at -1, which no clamped volume equals. A shot of scale 0.8 under
    // volume 0.5 is set to 0.4.
    appliedVolume_ = v;
    AudioModule* m = Module(false);
    if (!m) return;
    m->SetVolume(voice_, v);
    for (const OneShot& o : oneShots_) m->SetVolume(o.voice, v * o.scale);
}

}  // namespace engine
