#pragma once

#include "engine/render/PixelImage.h"

namespace engine {

// Compares two pictures pixel by pixel: a pixel differs when any channel differs by more than
// `channel`; the pictures match when they have the same size and at most `fraction` of the pixels
// differ.
class ImageComparison {
public:
    struct Tolerance {
        int channel = 16;
        double fraction = 0.002;
    };
    struct Result {
        bool sameSize = false;
        long differing = 0;         // pixels beyond the channel tolerance
        double fraction = 1.0;      // differing / all pixels
        int largestDifference = 0;  // over all channels of all pixels
        bool matches = false;
    };

    static Result Compare(const PixelImage& actual, const PixelImage& expected, Tolerance tolerance);
    // Red where the pictures differ beyond the tolerance, the expected picture dimmed elsewhere.
    static PixelImage Differences(const PixelImage& actual, const PixelImage& expected, Tolerance tolerance);
};

}  // namespace engine
