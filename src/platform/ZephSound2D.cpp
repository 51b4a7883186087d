/*
 * Plays effects, one-shots and one background track through the engine's audio module, with mute
 * switches kept in PlayerPrefs. The state is an engine module: an effect gets an id and either
 * starts at once or waits in the map until OnBeginFrame has counted down its delay, and OnEndFrame
 * removes those that have finished. One-shots are kept only as voices, without an id. The static
 * calls fetch the state first and do nothing, or return a default, when no engine is running.
 */
#include "platform/ZephSound2D.h"

#include <map>
#include <optional>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/storage/PlayerPrefs.h"

namespace rv {

namespace {

// The service's state for one run. It never touches the audio module from its destructor: the
// engine may have let go of that module first.
class Sound2DState final : public engine::EngineModule {
public:
    struct Effect {
        std::shared_ptr<engine::AudioClip> clip;
        // Not set while the effect waits out its delay; Begin fills it in.
        engine::AudioVoice voice;
        bool loop = false;
        float volume = 1.0f;
        double delayLeft = -1.0;  // game seconds before it starts; negative once started
        bool paused = false;
    };

    explicit Sound2DState(engine::Engine& e) : engine_(e) {}

    // Creates the state on first use, which also registers it for the frame callbacks that drive
    // delays and cleanup.
    static Sound2DState* Of() {
        engine::Engine* e = engine::Engine::Current();
        if (!e) return nullptr;
        if (auto* s = e->FindModule<Sound2DState>()) return s;
        auto state = std::make_unique<Sound2DState>(*e);
        Sound2DState* raw = state.get();
        e->AddModule(std::move(state));
        return raw;
    }

    engine::AudioModule& Audio() { return engine::AudioModule::Of(engine_); }
    // Only looks the module up, for callers that have nothing to do when there is no audio module.
    engine::AudioModule* AudioIfAny() const { return engine_.FindModule<engine::AudioModule>(); }
    engine::AssetDatabase& Assets() { return engine_.assets(); }

    // Reads the stored value once per run; a key never stored counts as off. Later changes must go
    // through StoreSwitch, or the cache keeps the old value.
    bool CachedSwitch(std::optional<bool>& cache, const char* key) {
        if (!cache) cache = engine::PlayerPrefs::GetInt(key, 0) == 1;
        return *cache;
    }
    void StoreSwitch(std::optional<bool>& cache, const char* key, bool on) {
        cache = on;
        engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
        engine::PlayerPrefs::Save();
    }

    // Delays count down in game time, as the frame begins.
    void OnBeginFrame() override {
        const double dt = engine_.time().deltaTime;
        for (auto& [id, fx] : effects) {
            // Skips effects already started and freezes the countdown of paused ones. A delay of
            // 0.05 at 0.02 a frame leaves 0.03, 0.01, then -0.01, so the effect starts in the
            // third frame.
            if (fx.delayLeft < 0.0 || fx.paused) continue;
            fx.delayLeft -= dt;
            // Frame times summed in floats may fall a hair short of the delay.
            if (fx.delayLeft <= 1e-6) Begin(fx);
        }
    }

    // Forgets effects that have finished.
    void OnEndFrame() override {
        engine::AudioModule* audio = AudioIfAny();
        // Runs at the end of the frame, so an effect that Begin could not start in this frame goes
        // too. Its id then finds nothing, and the calls by id ignore it.
        std::erase_if(effects, [&](const auto& entry) { return !Alive(entry.second, audio); });
        if (audio) {
            std::erase_if(oneShots, [&](const engine::AudioVoice& v) {
                // A paused voice is not playing but has not finished either, so both are checked.
                return !audio->IsPlaying(v) && !audio->IsPaused(v);
            });
        }
    }

    // Starts a due effect; one that cannot play is dropped at the end of the frame.
    void Begin(Effect& fx) {
        fx.delayLeft = -1.0;
        fx.voice = Audio().PlayEffect(fx.clip, fx.volume, fx.loop);
    }

    // Waiting effects count as alive even without an audio module; started ones need a voice that
    // plays or is paused.
    static bool Alive(const Effect& fx, const engine::AudioModule* audio) {
        if (fx.delayLeft >= 0.0) return true;
        return audio && (audio->IsPlaying(fx.voice) || audio->IsPaused(fx.voice));
    }

    Effect* Find(int id) {
        auto it = effects.find(id);
        return it == effects.end() ? nullptr : &it->second;
    }

    // Touches the volume only while the audio module's current music is this service's own track,
    // so music started elsewhere keeps its volume.
    void ApplyBackgroundVolume() {
        engine::AudioModule* audio = AudioIfAny();
        if (!audio || !background || audio->music() != background) return;
        audio->SetMusicVolume(
            CachedSwitch(muteBackground, ZephSound2D::kMuteBackgroundKey) ? 0.0f : backgroundVolume);
    }

    // Both switches stay empty until first read or set.
    std::optional<bool> muteSoundEffect;
    std::optional<bool> muteBackground;
    std::map<int, Effect> effects;
    // Kept so that StopAllEffect can reach them.
    std::vector<engine::AudioVoice> oneShots;
    // Incremented before use, so the first id is 1. It is not reset when effects are cleared,
    // which keeps old ids from matching new effects.
    int lastId = 0;
    std::string backgroundName;  // the track started last
    std::shared_ptr<engine::AudioClip> background;
    // The volume asked for, kept while muted so that unmuting can restore it.
    float backgroundVolume = 1.0f;

private:
    engine::Engine& engine_;
};

}  // namespace

bool ZephSound2D::MuteSoundEffect() {
    Sound2DState* s = Sound2DState::Of();
    return s && s->CachedSwitch(s->muteSoundEffect, kMuteSoundEffectKey);
}

// The switch is read when an effect is requested. Effects already playing or waiting are left as
// they are.
void ZephSound2D::SetMuteSoundEffect(bool mute) {
    if (Sound2DState* s = Sound2DState::Of()) s->StoreSwitch(s->muteSoundEffect, kMuteSoundEffectKey, mute);
}

bool ZephSound2D::MuteBackground() {
    Sound2DState* s = Sound2DState::Of();
    return s && s->CachedSwitch(s->muteBackground, kMuteBackgroundKey);
}

void ZephSound2D::SetMuteBackground(bool mute) {
    Sound2DState* s = Sound2DState::Of();
    if (!s) return;
    // Stored first, because ApplyBackgroundVolume reads the cached switch.
    s->StoreSwitch(s->muteBackground, kMuteBackgroundKey, mute);
    s->ApplyBackgroundVolume();
}

bool ZephSound2D::Mute() {
    // Read from PlayerPrefs on each call, not cached like the other two switches.
    return engine::PlayerPrefs::GetInt(kMuteKey, 0) == 1;
}

ZephSound2D::BackgroundSource ZephSound2D::BgAudioSource() {
    BackgroundSource source;
    Sound2DState* s = Sound2DState::Of();
    if (!s) return source;
    source.clip = s->background;
    source.volume = s->backgroundVolume;
    source.mute = s->CachedSwitch(s->muteBackground, kMuteBackgroundKey);
    const engine::AudioModule* audio = s->AudioIfAny();
    // True only if the music playing now is the track this service started.
    source.isPlaying = s->background && audio && audio->music() == s->background && audio->isMusicPlaying();
    return source;
}

// Returns the id for the later calls, or -1 when muted, without a clip or engine, or when an
// immediate start yields no voice.
int ZephSound2D::PlayEffect(const std::shared_ptr<engine::AudioClip>& clip, bool loop, float volume,
                            float delay) {
    Sound2DState* s = Sound2DState::Of();
    if (!s || !clip || s->CachedSwitch(s->muteSoundEffect, kMuteSoundEffectKey)) return -1;
    Sound2DState::Effect fx;
    fx.clip = clip;
    fx.loop = loop;
    fx.volume = volume;
    // A positive delay only queues the effect; whether it can play is found out when Begin runs.
    // Zero or a negative delay starts it here, and delayLeft then stays negative, the mark of a
    // started effect.
    if (delay > 0.0f) {
        fx.delayLeft = delay;
    } else {
        s->Begin(fx);
        if (!fx.voice) return -1;
    }
    const int id = ++s->lastId;
    s->effects.emplace(id, std::move(fx));
    return id;
}

bool ZephSound2D::PlayEffectOneShot(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    Sound2DState* s = Sound2DState::Of();
    if (!s || !clip || s->CachedSwitch(s->muteSoundEffect, kMuteSoundEffectKey)) return false;
    const engine::AudioVoice voice = s->Audio().PlayEffect(clip, volume, false);
    if (!voice) return false;
    s->oneShots.push_back(voice);
    return true;
}

bool ZephSound2D::IsPlayEffect(int id) {
    Sound2DState* s = Sound2DState::Of();
    Sound2DState::Effect* fx = s ? s->Find(id) : nullptr;
    // A paused effect reads as not playing, even while it waits out its delay.
    if (!fx || fx->paused) return false;
    // A waiting effect counts as playing, so the mutex check in Common also sees sounds that are
    // not yet audible.
    if (fx->delayLeft >= 0.0) return true;
    const engine::AudioModule* audio = s->AudioIfAny();
    return audio && audio->IsPlaying(fx->voice);
}

void ZephSound2D::StopEffect(int id) {
    Sound2DState* s = Sound2DState::Of();
    Sound2DState::Effect* fx = s ? s->Find(id) : nullptr;
    if (!fx) return;
    if (engine::AudioModule* audio = s->AudioIfAny()) audio->Stop(fx->voice);
    // Erasing the entry also cancels a start that is still pending.
    s->effects.erase(id);
}

void ZephSound2D::PauseEffect(int id) {
    Sound2DState* s = Sound2DState::Of();
    Sound2DState::Effect* fx = s ? s->Find(id) : nullptr;
    if (!fx) return;
    // The flag stops the countdown in OnBeginFrame; the audio module's pause covers a voice
    // already started.
    fx->paused = true;
    if (engine::AudioModule* audio = s->AudioIfAny()) audio->Pause(fx->voice);
}

void ZephSound2D::ResumeEffect(int id) {
    Sound2DState* s = Sound2DState::Of();
    Sound2DState::Effect* fx = s ? s->Find(id) : nullptr;
    if (!fx) return;
    fx->paused = false;
    if (engine::AudioModule* audio = s->AudioIfAny()) audio->Resume(fx->voice);
}

void ZephSound2D::StopAllEffect() {
    Sound2DState* s = Sound2DState::Of();
    if (!s) return;
    if (engine::AudioModule* audio = s->AudioIfAny()) {
        for (const auto& [id, fx] : s->effects) audio->Stop(fx.voice);
        for (const engine::AudioVoice& v : s->oneShots) audio->Stop(v);
    }
    // Clearing the map drops waiting effects as well, so none of them starts later.
    s->effects.clear();
    s->oneShots.clear();
}

bool ZephSound2D::PlayBackgroundMusic(const std::string& name, float volume) {
    Sound2DState* s = Sound2DState::Of();
    // Asking for the track started last changes nothing, not even the volume.
    if (!s || (s->background && name == s->backgroundName)) return false;
    // A missing clip is reported by the asset database.
    auto clip = engine::AudioClip::Load(s->Assets(), kAudioFolder + name);
    if (!clip) return false;
    const bool muted = s->CachedSwitch(s->muteBackground, kMuteBackgroundKey);
    // While muted the track still starts, at volume 0, so that unmuting only has to raise the
    // volume.
    if (!s->Audio().PlayMusic(clip, true, muted ? 0.0f : volume)) return false;
    // Updated only after a successful start, so a failed request leaves the previous track's
    // record in place.
    s->background = std::move(clip);
    s->backgroundName = name;
    s->backgroundVolume = volume;
    return true;
}

}  // namespace rv
