#pragma once

#include <vector>

#include "engine/math/Vector2.h"

// A turned, stretched and moved transform places a 2D collider (RotatedColliderTest) and a UI picture
// (RotatedPictureTest) where the transform says, checked against the transform's own matrices. Both
// users of the 2D affine map are in this one program, each in a file that sees only its own headers,
// as in the game: with two different maps of one name, a build that does not inline them (Debug)
// gives both users whichever definition the linker met first, and one of them lands in the wrong place.
namespace placement_test {

// A point of a shape's local space, and whether it lies inside the shape.
struct LocalPoint {
    engine::Vector2 p;
    bool inside;
};

// Just inside and just outside a centred box of `size`, off its axes so that a turn the wrong way
// shows.
inline std::vector<LocalPoint> AroundBox(engine::Vector2 size) {
    const float x = size.x / 2, y = size.y / 2;
    return {{{0.9f * x, 0.8f * y}, true},    {{-0.9f * x, 0.8f * y}, true},  {{0.9f * x, -0.8f * y}, true},
            {{-0.9f * x, -0.8f * y}, true},  {{1.1f * x, 0.8f * y}, false},  {{0.9f * x, 1.2f * y}, false},
            {{-1.1f * x, -0.8f * y}, false}, {{-0.9f * x, -1.2f * y}, false}};
}

}  // namespace placement_test
