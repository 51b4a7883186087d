#pragma once

#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"

namespace engine {

// The project's sorting layers, in drawing order: "Settings/SortingLayers.asset.json"
// {"type": "SortingLayerSettings", "layers": ["Background", "Default", "Foreground"]}.
class SortingLayerSettings : public DataAsset {
    RV_DATA_ASSET(SortingLayerSettings, DataAsset)
public:
    static constexpr const char* kAssetName = "Settings/SortingLayers";
    std::vector<std::string> layers;
};

}  // namespace engine
