/*
 * Checks a rendered image against a PNG on disk: an optional store, then a load and comparison,
 * then picture files for a failed match.
 */
#include "support/GoldenPicture.h"

#include <cstdlib>
#include <string>

#include "engine/render/ImageCodec.h"

namespace testing_support {

::testing::AssertionResult MatchesGolden(const engine::PixelImage& actual, const std::filesystem::path& golden,
                                         engine::ImageComparison::Tolerance tolerance) {
    std::string error;
    // Only the variable's presence counts, so even the value 0 turns storing on.
    if (std::getenv("RV_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(golden.parent_path());
        if (!engine::ImageCodec::SavePng(golden, actual, error))
            return ::testing::AssertionFailure() << "cannot store " << golden << ": " << error;
    }
    // The expected picture is read back from disk even right after a store, so an update run also
    // goes through the load and compare steps.
    engine::PixelImage expected;
    if (!engine::ImageCodec::Load(golden, expected, error))
        return ::testing::AssertionFailure() << "cannot load " << golden << ": " << error;
    const auto result = engine::ImageComparison::Compare(actual, expected, tolerance);
    if (result.matches) return ::testing::AssertionSuccess();
    const auto dir = std::filesystem::temp_directory_path();
    // The stem drops the folder and the last extension: ui/door.png gives door.actual.png and
    // door.diff.png.
    std::string stem = golden.stem().string();
    engine::ImageCodec::SavePng(dir / (stem + ".actual.png"), actual, error);
    engine::ImageCodec::SavePng(dir / (stem + ".diff.png"),
                                engine::ImageComparison::Differences(actual, expected, tolerance), error);
    return ::testing::AssertionFailure() << result.differing << " pixels differ (" << result.fraction * 100
                                         << "%), largest channel difference " << result.largestDifference
                                         << "; actual and diff written to " << dir;
}

}  // namespace testing_support
