/*
 * Puts sounds behind text keys and passes advert and packaging calls to the native shell. A keyed
 * sound first passes the settings switch, then its table row supplies a clip name, the row's
 * exclusion lists are applied, and the clip is loaded and handed to ZephSound2D. The id that comes
 * back is stored under the key in a module of the running engine, which is how the stop, pause,
 * resume and is-playing calls taking a key find their effect. Background music shares the row
 * lookup and the clip pick but leaves no id.
 */
#include "platform/Common.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/GameRandom.h"
#include "core/LocalizationHook.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/trace/Trace.h"
#include "platform/NativeBridge.h"
#include "platform/SoundTemplate.h"
#include "platform/Voice.h"
#include "platform/ZephSound2D.h"

namespace rv {

namespace {

// The sound wrappers' state for one run.
class CommonSoundState final : public engine::EngineModule {
public:
    // Finds the running engine's state and adds it on first use, so ids and the cached folder end
    // with that engine. Callers must handle null, which means no engine is running.
    static CommonSoundState* Of() {
        engine::Engine* e = engine::Engine::Current();
        if (!e) return nullptr;
        if (auto* s = e->FindModule<CommonSoundState>()) return s;
        auto state = std::make_unique<CommonSoundState>();
        // Taken before the move, which leaves `state` empty.
        CommonSoundState* raw = state.get();
        e->AddModule(std::move(state));
        return raw;
    }

    // One id per key: starting a key again while its earlier effect still sounds replaces the id,
    // and the earlier effect can then be reached only by its number.
    std::map<std::string, int, std::less<>> soundIds;  // key -> the effect last started for it
    std::optional<std::string> localizationAudioPath;
};

// An id stays here after its effect has ended. ZephSound2D doesn't reuse ids within a run, so an
// old one cannot point at another sound.
std::optional<int> SoundIdOf(const std::string& soundKey) {
    CommonSoundState* s = CommonSoundState::Of();
    if (!s) return std::nullopt;
    auto it = s->soundIds.find(soundKey);
    if (it == s->soundIds.end()) return std::nullopt;
    return it->second;
}

const SoundTemplate* FindTemplate(const std::string& soundKey) {
    const SoundTemplate* st = SoundTemplate::Tem(soundKey);
    if (!st) engine::Debug::LogWarning("not found SoundEffect key:" + soundKey);
    return st;
}

// One clip name of the row, a random one among several; empty (with a warning) when there is none.
std::string PickClip(const SoundTemplate& st, const std::string& soundKey) {
    const std::vector<std::string> names = st.ClipNames();
    std::string name;
    if (!names.empty())
        name = names[static_cast<std::size_t>(GameRandom::Range(0, static_cast<int>(names.size()) - 1))];
    // Also reached when the pick itself is blank, because ClipNames keeps empty pieces: "a::b"
    // gives "a", "" and "b", and drawing the middle one plays nothing.
    if (name.empty()) engine::Debug::LogWarning("没有指定的音效资源-播放失败:" + soundKey);
    return name;
}

// The clip under the language's folder, else under "Audio/"; null (with a warning) when neither exists.
std::shared_ptr<engine::AudioClip> LoadClip(const std::string& name) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    engine::AssetDatabase& db = e->assets();
    const std::string localized = Common::LocalizationAudioPath() + name;
    const std::string fallback = Common::s_default_audio_path + name;
    // For a clip "click" and a language named "English" this tries "Audio/English/click", then
    // "Audio/click", each as .wav or .ogg. The first path that resolves decides the result.
    for (const std::string& path : {localized, fallback}) {
        if (db.Resolve(path, {".wav", ".ogg"})) return engine::AudioClip::Load(db, path);
    }
    engine::Debug::LogWarning("未找到  Audio Clip :" + localized + " 和 " + fallback);
    return nullptr;
}

// Shared end of the keyed effect calls, which have already checked the sound switch. Returns -1
// for a one-shot even when it did start.
int StartSound(const std::string& soundKey, const SoundTemplate& st, float delay, bool isLoop, float volume,
               bool oneShot) {
    const std::string name = PickClip(st, soundKey);
    if (name.empty()) return -1;
    // Checked before anything is stopped, so a sound refused here leaves the others running. An
    // effect still waiting for its delay blocks too, while a paused one does not.
    for (const std::string& key : SoundTemplate::SplitKeys(st.MutexSoundID)) {
        if (Common::IsPlaySoundEffect(key)) return -1;
    }
    for (const std::string& key : SoundTemplate::SplitKeys(st.MutexAndStopSoundID))
        Common::StopSoundEffect(key);
    const auto clip = LoadClip(name);
    if (!clip) return -1;
    if (oneShot) {
        if (ZephSound2D::PlayEffectOneShot(clip, volume)) engine::Trace::Event("sound", {{"key", soundKey}});
        return -1;
    }
    const int id = ZephSound2D::PlayEffect(clip, isLoop, volume, delay);
    // A failed start leaves the id remembered earlier for this key untouched.
    if (id < 0) return -1;
    if (CommonSoundState* s = CommonSoundState::Of()) s->soundIds[soundKey] = id;
    engine::Trace::Event("sound", {{"key", soundKey}});
    return id;
}

}  // namespace

void Common::ShowBanner(int adPos) {
    // NativeBridge::Call does the tracing and returns null without a shell, in which case the
    // request is dropped. The other shell wrappers here follow the same pattern.
    if (auto* s = NativeBridge::Call("ShowBanner", {{"adPos", adPos}})) s->ShowBanner(adPos);
}

void Common::HideAds() {
    if (auto* s = NativeBridge::Call("HideAds")) s->HideAds();
}

void Common::ShowInterstitial(const std::string& placement) {
    if (auto* s = NativeBridge::Call("ShowInterstitial", {{"placement", placement}}))
        s->ShowInterstitial(placement);
}

bool Common::IsAuditPackage() {
    auto* s = NativeBridge::Call("IsAuditPackage");
    // Without a shell the answer is false.
    return s && s->IsAuditPackage();
}

bool Common::IsDomesticAdPackage() {
    auto* s = NativeBridge::Call("IsDomesticAdPackage");
    return s && s->IsDomesticAdPackage();
}

std::string Common::LocalizationAudioPath() {
    CommonSoundState* s = CommonSoundState::Of();
    const auto build = [] {
        return std::string(s_default_audio_path) + LocalizationHook::LanguageName() + "/";
    };
    // With no engine there is nowhere to keep the path, so it is built again on each call.
    if (!s) return build();
    if (!s->localizationAudioPath) s->localizationAudioPath = build();
    return *s->localizationAudioPath;
}

void Common::ResetLocalizationAudioPath() {
    if (CommonSoundState* s = CommonSoundState::Of()) s->localizationAudioPath.reset();
}

int Common::PlaySoundEffect(const std::string& soundKey) {
    // Tested before the lookup, so an unknown key logs no warning while sound is off.
    if (!Voice::GetVoice()) return -1;
    const SoundTemplate* st = FindTemplate(soundKey);
    return st ? StartSound(soundKey, *st, st->Delay, st->IsLoop, st->Volume, false) : -1;
}

int Common::PlaySoundEffect(const std::string& soundKey, float delay, bool isLoop, float volume,
                            bool bOneShot, const SoundTemplate* st) {
    if (!Voice::GetVoice()) return -1;
    // A row passed in saves the lookup, but `soundKey` is still the name the id is remembered and
    // traced under.
    if (!st) st = FindTemplate(soundKey);
    return st ? StartSound(soundKey, *st, delay, isLoop, volume, bOneShot) : -1;
}

int Common::PlaySoundEffectOneShot(const std::string& soundKey) {
    if (!Voice::GetVoice()) return -1;
    const SoundTemplate* st = FindTemplate(soundKey);
    return st ? StartSound(soundKey, *st, st->Delay, false, st->Volume, true) : -1;
}

void Common::StopSoundEffect(const std::string& soundKey) {
    if (auto id = SoundIdOf(soundKey)) StopSoundEffect(*id);
}

void Common::StopSoundEffect(int soundId) {
    ZephSound2D::StopEffect(soundId);
}

bool Common::IsPlaySoundEffect(const std::string& soundKey) {
    const auto id = SoundIdOf(soundKey);
    // A key that has not been started in this run counts as not playing.
    return id && IsPlaySoundEffect(*id);
}

bool Common::IsPlaySoundEffect(int soundId) {
    return ZephSound2D::IsPlayEffect(soundId);
}

void Common::PauseEffect(const std::string& soundKey) {
    if (auto id = SoundIdOf(soundKey)) PauseEffect(*id);
}

void Common::PauseEffect(int soundId) {
    ZephSound2D::PauseEffect(soundId);
}

void Common::ResumeEffect(const std::string& soundKey) {
    if (auto id = SoundIdOf(soundKey)) ResumeEffect(*id);
}

void Common::ResumeEffect(int soundId) {
    ZephSound2D::ResumeEffect(soundId);
}

void Common::PlayBackground(const std::string& key) {
    if (!Voice::GetMusic()) return;
    const SoundTemplate* st = FindTemplate(key);
    if (!st) return;
    // When a row names several clips, a repeated call may draw a different one and so change the
    // track.
    const std::string name = PickClip(*st, key);
    if (name.empty()) return;
    // Passes the bare name because PlayBackgroundMusic adds "Audio/" itself; the language folder
    // is not searched for music. The result is false when the track is unchanged, which keeps
    // repeated calls out of the trace.
    if (ZephSound2D::PlayBackgroundMusic(name, 1.0f)) engine::Trace::Event("music", {{"key", key}});
}

}  // namespace rv
