#pragma once

#include <array>

#include "engine/math/Rect.h"

namespace engine {

// The nine cells of a sliced picture: corners keep their size, the edge cells stretch along their
// edge and the centre stretches both ways. When the destination is smaller than its two borders on an
// axis, both borders shrink in proportion and the middle cells vanish.
class NineSlice {
public:
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
        bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    };
    struct Cell {
        Rect position;
        Rect uv;
    };

    // `border` is in destination units, `uvBorder` in texture coordinates. Returns the cells that
    // have an area, bottom row first, left to right; `count` says how many of `cells` are used.
    static std::array<Cell, 9> Build(Rect destination, Border border, Rect uv, Border uvBorder, int& count);
};

}  // namespace engine
