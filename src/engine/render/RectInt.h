#pragma once

#include <algorithm>

namespace engine {

// A rectangle of whole pixels from its minimum corner (bottom-left in target and texture space).
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr int xMax() const { return x + width; }
    constexpr int yMax() const { return y + height; }
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr bool Contains(int px, int py) const { return px >= x && px < xMax() && py >= y && py < yMax(); }
    constexpr bool operator==(const RectInt&) const = default;

    static constexpr RectInt Intersect(const RectInt& a, const RectInt& b) {
        int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        int x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The smallest rectangle holding both; an empty one counts as nothing.
    static constexpr RectInt Union(const RectInt& a, const RectInt& b) {
        if (a.empty()) return b;
        if (b.empty()) return a;
        int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
    }
};

}  // namespace engine
