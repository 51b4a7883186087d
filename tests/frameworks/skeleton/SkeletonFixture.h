#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/LogType.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonData.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace skeleton_test {

inline const std::string kFixtures = std::string(RV_TEST_FIXTURES) + "/skeleton";

// A headless engine over tests/fixtures/skeleton: the figure "Skeleton/Figure" (bones root, body at
// (50, 0), head 100 above the body; slots body, head, eyes, hat in draw order; animations idle 2 s,
// wave 1 s, nod 0.5 s) on the atlas "Skeleton/Figure", and the atlas "Skeleton/FigureSkin".
class SkeletonFixture : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    testing_support::EngineHarness h{kFixtures, 60};

    engine::AssetDatabase& assets() { return h.engine().assets(); }
    std::shared_ptr<skeleton::SkeletonData> Figure() {
        auto data = skeleton::SkeletonData::Load(assets(), "Skeleton/Figure");
        EXPECT_NE(data, nullptr) << "the figure does not load";
        return data;
    }
    std::shared_ptr<skeleton::Atlas> SkinAtlas() {
        auto atlas = skeleton::Atlas::Load(assets(), "Skeleton/FigureSkin");
        EXPECT_NE(atlas, nullptr) << "the skin atlas does not load";
        return atlas;
    }
    // A skeleton read from text, reported as the file "mem.skeleton.json".
    std::shared_ptr<skeleton::SkeletonData> Parse(const std::string& text) {
        return skeleton::SkeletonData::Parse(text, "mem.skeleton.json", "Mem", assets());
    }
    std::vector<std::string> Errors() const { return log.Messages(engine::LogType::Error); }
};

inline ::testing::AssertionResult Near(float actual, float expected, float tolerance = 1e-3f) {
    if (std::fabs(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

}  // namespace skeleton_test
