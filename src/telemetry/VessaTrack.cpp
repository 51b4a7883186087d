#include "telemetry/VessaTrack.h"

namespace rv {

TimeRecord& VessaTrack::LevelTime() {
    static TimeRecord levelTime;
    return levelTime;
}

void VessaTrack::LevelStart(int /*id*/) {}
void VessaTrack::LevelEnd(int /*id*/, int /*endtype*/) {}
void VessaTrack::LevelComplete() {}
void VessaTrack::ShowRewardVideo(const std::string& /*sceneId*/) {}
void VessaTrack::ClickRewardVideo(const std::string& /*sceneId*/) {}
void VessaTrack::GetResource(const std::string& /*resType*/, int /*value*/,
                             const std::string& /*resSource*/) {}
void VessaTrack::CostResource(const std::string& /*resType*/, int /*value*/) {}
void VessaTrack::WithDraw(const std::string& /*taskId*/, int /*value*/) {}

}  // namespace rv
