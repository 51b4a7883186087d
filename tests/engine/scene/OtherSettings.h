#pragma once

#include <memory>

#include "engine/assets/AssetLink.h"
#include "engine/assets/DataAsset.h"

namespace scene_tests {

// Another data asset type, to ask for the wrong one.
class OtherSettings : public engine::DataAsset {
    RV_DATA_ASSET(OtherSettings, engine::DataAsset)
public:
    int level = 0;
    std::shared_ptr<engine::DataAsset> next;  // another data asset, for chains and cycles
    engine::AssetLink<engine::DataAsset> back;  // one that is not held
};

}  // namespace scene_tests
