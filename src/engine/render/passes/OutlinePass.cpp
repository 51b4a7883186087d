/*
 * Finds, for each pixel of the span, whether a masked texel lies within a round brush, then lays
 * the outline colour over the scene where one does and the pixel itself is unmasked. The brush is
 * handled one mask row at a time: each row adds its hits to a per-pixel flag array, and the scene
 * is composed once all rows are done. With no usable mask or a zero radius the scene is copied as
 * it is.
 */
#include "engine/render/passes/OutlinePass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/passes/PassMath.h"

namespace engine {

namespace {
constexpr std::array<PassPropertyInfo, 5> kProperties{{
    {"_MainTex", PassPropertyKind::Texture},
    {"_SceneTex", PassPropertyKind::Texture},
    {"_Color", PassPropertyKind::Color},
    {"_Width", PassPropertyKind::Float},
    {"_Iterations", PassPropertyKind::Float},
}};
// Bounds the rows visited and the size of the prefix array; a larger reach is cut to this.
constexpr int kMaxRadius = 64;

}  // namespace

std::span<const PassPropertyInfo> OutlinePass::properties() const {
    return kProperties;
}

void OutlinePass::Shade(const PassInputs& inputs, const FragmentSpan& span, Color32* out) const {
    const Texture* mask = inputs.TextureOf("_MainTex");
    const Texture* scene = inputs.TextureOf("_SceneTex");
    const int n = span.x1 - span.x0;
    // Texel for texel: the first pixel's texel and row, then one texel per pixel.
    auto texel = [](const Texture* t, float c, int size) {
        // The clamp keeps the conversion to int in range but still lets coordinates fall outside
        // the texture, where the readers below reject them.
        return t ? static_cast<int>(std::floor(std::clamp(c, -1.0f, 2.0f) * static_cast<float>(size))) : 0;
    };
    const int sx0 = scene ? texel(scene, span.u, scene->width()) : 0;
    const int sy = scene ? texel(scene, span.v, scene->height()) : 0;
    // Gives clear for a missing scene or a texel outside it, so callers need no checks of their
    // own.
    auto sceneAt = [&](int i) {
        const int x = sx0 + i;
        if (!scene || !scene->samplePixels() || x < 0 || x >= scene->width() || sy < 0 || sy >= scene->height()) {
            return Color32{0, 0, 0, 0};
        }
        return scene->samplePixels()[static_cast<std::size_t>(sy) * static_cast<std::size_t>(scene->width()) +
                                     static_cast<std::size_t>(x)];
    };
    const float width = inputs.Float("_Width", 4.0f), iterations = inputs.Float("_Iterations", 1.0f);
    const float reach = std::isfinite(width * iterations) ? width * iterations : 0.0f;
    const int r = std::clamp(static_cast<int>(std::lround(reach)), 0, kMaxRadius);
    if (!mask || !mask->samplePixels() || r == 0) {
        for (int i = 0; i < n; ++i) out[i] = sceneAt(i);
        return;
    }
    const int mw = mask->width(), mh = mask->height();
    const int mx0 = texel(mask, span.u, mw), my = texel(mask, span.v, mh);
    const Color32* m = mask->samplePixels();
    auto masked = [&](int x, int y) {
        return x >= 0 && x < mw && y >= 0 && y < mh &&
               m[static_cast<std::size_t>(y) * static_cast<std::size_t>(mw) + static_cast<std::size_t>(x)].a != 0;
    };
    // Per row of the brush, a prefix count of masked pixels answers "any within [x - h, x + h]" at once.
    std::vector<std::uint8_t> near(static_cast<std::size_t>(n), 0);
    // One entry more than the texels in the window: entry 0 stays 0, and entry j + 1 counts the
    // masked texels up to and including j.
    std::vector<int> prefix(static_cast<std::size_t>(n + 2 * r + 1), 0);
    const int left = mx0 - r, count = n + 2 * r;
    // The window is the span widened by r on both sides. It may hang over the mask's edges, and
    // only from..to may be read; if that is empty the loop does not run.
    const int from = std::max(left, 0), to = std::min(left + count, mw);  // texels of the row inside
    for (int dy = -r; dy <= r && from < to; ++dy) {
        const int y = my + dy;
        if (y < 0 || y >= mh) continue;
        const Color32* row = m + static_cast<std::ptrdiff_t>(y) * mw;
        // Looks for a first masked texel so that empty rows skip the prefix and flag passes.
        int k = from;
        while (k < to && row[k].a == 0) ++k;
        if (k == to) continue;  // nothing masked on this row
        // Half the brush's width on this row. With r = 4 and dy = 3 it is floor(sqrt(16 - 9)) = 2.
        const int h = static_cast<int>(std::floor(std::sqrt(static_cast<float>(r * r - dy * dy))));
        for (int j = 0; j < count; ++j) {
            const int x = left + j;
            const bool on = x >= from && x < to && row[x].a != 0;
            prefix[static_cast<std::size_t>(j + 1)] = prefix[static_cast<std::size_t>(j)] + (on ? 1 : 0);
        }
        for (int i = 0; i < n; ++i) {
            // Pixel i sits at window index i + r. With r = 4, h = 2 and i = 0, a = 2 and b = 7
            // cover the five texels from x - 2 to x + 2. As h never exceeds r, both indices stay
            // inside the array.
            const int a = i + r - h, b = i + r + h + 1;  // prefix indices of [x - h, x + h]
            if (prefix[static_cast<std::size_t>(b)] > prefix[static_cast<std::size_t>(a)]) {
                near[static_cast<std::size_t>(i)] = 1;
            }
        }
    }
    const Color32 color = Color32::From(inputs.ColorOf("_Color", Color{0, 1, 0, 1}));
    for (int i = 0; i < n; ++i) {
        const Color32 s = sceneAt(i);
        // Masked pixels keep the scene, so the outline surrounds the shape without covering it.
        out[i] = near[static_cast<std::size_t>(i)] && !masked(mx0 + i, my) ? PassMath::Over(color, s) : s;
    }
}

}  // namespace engine
