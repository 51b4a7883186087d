#pragma once

#include <string>

namespace rv {

struct SoundTemplate;

// Advert, packaging and sound wrappers of the native platform service.
class Common {
public:
    static constexpr int kBannerBottom = 1;

    static void ShowBanner(int adPos);
    static void HideAds();
    // `placement` names the game's ad placement for the trace; the service itself takes none.
    static void ShowInterstitial(const std::string& placement = {});
    // A store-review build.
    static bool IsAuditPackage();
    // A build for the domestic market's advert networks.
    static bool IsDomesticAdPackage();

    // Sounds by key ("Common:button"): the key's row of the sound table names the clip, looked for
    // under the language's folder first and then under "Audio/". Nothing plays while the sound switch
    // of the settings is off. Every sound started is traced as "sound" {"key"}.
    static constexpr const char* s_default_audio_path = "Audio/";
    // "Audio/" + the game language's name + "/", fixed on first use in a run.
    static std::string LocalizationAudioPath();
    // Forgets the fixed folder, so that the next sound looks under the language set since.
    static void ResetLocalizationAudioPath();

    // The effect id, or -1 when nothing was started. The id is remembered under the key.
    static int PlaySoundEffect(const std::string& soundKey);
    // With the given delay, loop and volume; `st` is the key's row (looked up when null). A one-shot
    // plays once without an id and gives -1.
    static int PlaySoundEffect(const std::string& soundKey, float delay, bool isLoop, float volume,
                               bool bOneShot, const SoundTemplate* st = nullptr);
    static int PlaySoundEffectOneShot(const std::string& soundKey);
    // By key: the effect last started for it.
    static void StopSoundEffect(const std::string& soundKey);
    static void StopSoundEffect(int soundId);
    static bool IsPlaySoundEffect(const std::string& soundKey);
    static bool IsPlaySoundEffect(int soundId);
    static void PauseEffect(const std::string& soundKey);
    static void PauseEffect(int soundId);
    static void ResumeEffect(const std::string& soundKey);
    static void ResumeEffect(int soundId);

    // While the music switch is on, loops a clip of the key's row as background music at full volume;
    // a track already playing goes on. A new track is traced as "music" {"key"}.
    static void PlayBackground(const std::string& key);
};

}  // namespace rv
