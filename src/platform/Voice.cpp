/*
 * Compares the stored switch texts with "1"; any other text means off.
 */
#include "platform/Voice.h"

#include "core/GameTool.h"

namespace rv {

bool Voice::GetVoice() {
    return GameTool::GetConfig(kVoiceKey, "1") == "1";
}

bool Voice::GetMusic() {
    return GameTool::GetConfig(kMusicKey, "1") == "1";
}

}  // namespace rv
