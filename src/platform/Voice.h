#pragma once

namespace rv {

// The sound and music switches of the settings, stored as configuration texts ("1" = on, the default).
// The game only reads them; the settings window's switches act on the sound service instead.
class Voice {
public:
    static constexpr const char* kVoiceKey = "GameSetting_voice";
    static constexpr const char* kMusicKey = "GameSetting_music";

    static bool GetVoice();
    static bool GetMusic();
};

}  // namespace rv
