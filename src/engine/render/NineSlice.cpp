/*
 * Cuts a destination rectangle and a texture rectangle into matching three-by-three grids. Split
 * fits the borders to the destination on each axis, and Build pairs the resulting spans with the
 * texture spans cell by cell.
 */
#include "engine/render/NineSlice.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Splits one axis into three spans [start, a), [a, b), [b, end) with the borders fitted.
void Split(float start, float size, float lo, float hi, float out[4]) {
    lo = std::max(lo, 0.0f);
    hi = std::max(hi, 0.0f);
    const float extent = std::fabs(size);
    // Size 10 with borders 8 and 12 gives k = 0.5, so they become 4 and 6 and the middle span
    // closes up at start + 4.
    if (lo + hi > extent && lo + hi > 0) {
        const float k = extent / (lo + hi);
        lo *= k;
        hi *= k;
    }
    // A negative size runs the cuts backwards: start 10, size -10 and borders 2 and 3 give 10, 8,
    // 3, 0.
    const float dir = size < 0 ? -1.0f : 1.0f;
    out[0] = start;
    out[1] = start + lo * dir;
    out[2] = start + size - hi * dir;
    out[3] = start + size;
}
}  // namespace

std::array<NineSlice::Cell, 9> NineSlice::Build(Rect destination, Border border, Rect uv, Border uvBorder,
                                                int& count) {
    float px[4], py[4], ux[4], uy[4];
    Split(destination.x, destination.width, border.left, border.right, px);
    Split(destination.y, destination.height, border.bottom, border.top, py);
    // Texture borders are not shrunk, so a squeezed corner still shows its whole part of the
    // picture.
    ux[0] = uv.x;
    ux[1] = uv.x + uvBorder.left;
    ux[2] = uv.x + uv.width - uvBorder.right;
    ux[3] = uv.x + uv.width;
    uy[0] = uv.y;
    uy[1] = uv.y + uvBorder.bottom;
    uy[2] = uv.y + uv.height - uvBorder.top;
    uy[3] = uv.y + uv.height;
    std::array<Cell, 9> cells{};
    count = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect p{px[col], py[row], px[col + 1] - px[col], py[row + 1] - py[row]};
            if (p.width == 0 || p.height == 0) continue;
            cells[static_cast<std::size_t>(count++)] = {
                p, {ux[col], uy[row], ux[col + 1] - ux[col], uy[row + 1] - uy[row]}};
        }
    }
    return cells;
}

}  // namespace engine
