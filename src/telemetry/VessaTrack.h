#pragma once

#include <string>

#include "telemetry/TimeRecord.h"

namespace rv {

// A channel-specific event sink. This edition has no such channel: every operation does nothing.
class VessaTrack {
public:
    // Level play time for the channel; never started in this edition.
    static TimeRecord& LevelTime();

    static void LevelStart(int id);
    static void LevelEnd(int id, int endtype);
    // The result screen opened.
    static void LevelComplete();
    static void ShowRewardVideo(const std::string& sceneId);
    static void ClickRewardVideo(const std::string& sceneId);
    static void GetResource(const std::string& resType, int value, const std::string& resSource);
    static void CostResource(const std::string& resType, int value);
    static void WithDraw(const std::string& taskId, int value);
};

}  // namespace rv
