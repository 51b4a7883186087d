#pragma once

// The shipped level catalogue and runs of the game binary over it, for tests that play levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/util/JsonUtil.h"

namespace level_testing {

namespace fs = std::filesystem;

// Seconds from the start of a run to the level scene's load: the launch screen's minimum.
constexpr double kLaunchSeconds = 3.2;
// Time left after the script's last step for the result to show.
constexpr double kResultSeconds = 8.0;

struct CatalogueLevel {
    std::string scene;
    int index = 0;
};

inline std::ostream& operator<<(std::ostream& os, const CatalogueLevel& l) {
    return os << l.scene;
}

inline engine::Json ReadJson(const fs::path& file) {
    engine::Json j;
    std::string error;
    if (!engine::JsonUtil::ParseFile(file, j, error)) ADD_FAILURE() << error;
    return j;
}

inline std::string AssetFile(const std::string& name) {
    return std::string(RV_DEFAULT_ASSETS) + "/" + name + ".asset.json";
}

// The shipped catalogue's levels in play order, read from its files.
inline std::vector<CatalogueLevel> ShippedLevels() {
    std::vector<CatalogueLevel> out;
    engine::Json setting;
    std::string error;
    if (!engine::JsonUtil::ParseFile(AssetFile("Level Setting_Lumio"), setting, error)) return out;
    for (const auto& chapter : setting.value("Chapters", engine::Json::array())) {
        engine::Json c;
        if (!engine::JsonUtil::ParseFile(AssetFile(chapter.get<std::string>()), c, error)) continue;
        for (const auto& level : c.value("Levels", engine::Json::array())) {
            engine::Json l;
            const std::string name = level.get<std::string>();
            if (!engine::JsonUtil::ParseFile(AssetFile(name), l, error)) continue;
            std::string scene = l.value("ForceSceneName", "");
            if (scene.empty()) scene = name.substr(name.rfind('/') + 1);
            out.push_back({scene, l.value("Index", 0)});
        }
    }
    return out;
}

inline std::vector<engine::Json> TraceLines(const fs::path& file) {
    std::vector<engine::Json> out;
    std::string text;
    engine::JsonUtil::ReadFile(file, text);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        engine::Json j;
        std::string error;
        if (engine::JsonUtil::Parse(line, j, error)) out.push_back(std::move(j));
    }
    return out;
}

}  // namespace level_testing
