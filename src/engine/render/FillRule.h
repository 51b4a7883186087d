#pragma once

namespace engine {

// Which points a set of closed contours fills, by the winding number of the contours around the point
// (counter-clockwise turns count +1, clockwise -1): NonZero fills where it is not 0, so a hole must run
// the other way round than its outline; EvenOdd fills where it is odd, so any contour inside another
// cuts a hole whichever way it runs.
enum class FillRule {
    NonZero = 0,
    EvenOdd = 1,
};

}  // namespace engine
