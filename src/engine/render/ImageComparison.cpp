/*
 * Measures how far two pictures are apart and can draw where. Both operations reduce a pixel pair
 * to its largest channel difference and apply the same strict test, so the red pixels are the ones
 * counted as differing.
 */
#include "engine/render/ImageComparison.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {
int Largest(Color32 a, Color32 b) {
    // Channels are widened to int before subtracting, so 10 - 250 gives 240 and does not wrap.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}
}  // namespace

ImageComparison::Result ImageComparison::Compare(const PixelImage& actual, const PixelImage& expected,
                                                 Tolerance tolerance) {
    Result r;
    // Two empty pictures do not count as the same size, which also keeps the division below from
    // being by zero.
    r.sameSize = actual.width == expected.width && actual.height == expected.height &&
                 actual.pixels.size() == expected.pixels.size() && !actual.pixels.empty();
    if (!r.sameSize) return r;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        const int d = Largest(actual.pixels[i], expected.pixels[i]);
        r.largestDifference = std::max(r.largestDifference, d);
        if (d > tolerance.channel) ++r.differing;
    }
    r.fraction = static_cast<double>(r.differing) / static_cast<double>(actual.pixels.size());
    // The limit is inclusive: at 0.002, a 100x100 picture passes with 20 differing pixels and
    // fails with 21.
    r.matches = r.fraction <= tolerance.fraction;
    return r;
}

PixelImage ImageComparison::Differences(const PixelImage& actual, const PixelImage& expected,
                                        Tolerance tolerance) {
    PixelImage out = expected;
    // With different sizes there is no pixel pairing, so the expected picture comes back undimmed.
    if (actual.width != expected.width || actual.height != expected.height) return out;
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        Color32& p = out.pixels[i];
        if (Largest(actual.pixels[i], expected.pixels[i]) > tolerance.channel) {
            p = {255, 0, 0, 255};
        } else {
            p = {static_cast<std::uint8_t>(p.r / 3), static_cast<std::uint8_t>(p.g / 3),
                 static_cast<std::uint8_t>(p.b / 3), 255};
        }
    }
    return out;
}

}  // namespace engine
