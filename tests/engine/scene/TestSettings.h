#pragma once

#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"

namespace scene_tests {

// A data asset type for the tests: "Data/Settings.asset.json" is one.
class TestSettings : public engine::DataAsset {
    RV_DATA_ASSET(TestSettings, engine::DataAsset)
public:
    float speed = 0.0f;
    std::vector<std::string> names;
    std::string welcome;
};

}  // namespace scene_tests
