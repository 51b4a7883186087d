#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/render/ImageComparison.h"
#include "engine/render/PixelImage.h"

namespace testing_support {

/// Whether `actual` matches the picture stored at `golden` within `tolerance`. With RV_UPDATE_GOLDEN
/// set, `actual` is stored there first. On a mismatch, `<name>.actual.png` and `<name>.diff.png` are
/// written to the temporary folder and the failure says how many pixels differ.
::testing::AssertionResult MatchesGolden(const engine::PixelImage& actual, const std::filesystem::path& golden,
                                         engine::ImageComparison::Tolerance tolerance = {});

}  // namespace testing_support
