/*
 * Steps a rope as bare positions: velocity is not stored but is the gap between posNow and posOld.
 * A chain is made by Hang, then each physics step calls Move once and Constrain repeatedly.
 */
#include "modes/VerletChain.h"

#include <cmath>
#include <cstddef>

namespace rv {

std::vector<RopeSegment> VerletChain::Hang(engine::Vector2 anchor, int count, float length) {
    std::vector<RopeSegment> points;
    for (int i = 0; i < count; ++i) {
        const engine::Vector2 p{anchor.x, anchor.y - length * static_cast<float>(i)};
        // Equal old and new positions mean the point starts with no velocity.
        points.push_back({p, p});
    }
    return points;
}

void VerletChain::Move(std::vector<RopeSegment>& points, engine::Vector2 gravity, float dt) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        RopeSegment& s = points[i];
        const engine::Vector2 velocity = s.posNow - s.posOld;
        s.posOld = s.posNow;
        s.posNow = s.posNow + velocity + gravity * dt;
    }
}

void VerletChain::Constrain(std::vector<RopeSegment>& points, float length, engine::Vector2 first,
                            std::optional<engine::Vector2> last) {
    if (points.empty()) return;
    points.front().posNow = first;
    // The walk below may pull this point off again; the next pass puts it back.
    if (last) points.back().posNow = *last;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        RopeSegment& a = points[i];
        RopeSegment& b = points[i + 1];
        const float d = (a.posNow - b.posNow).Magnitude();
        const float error = std::fabs(d - length);
        engine::Vector2 dir;
        if (d > length)
            dir = (a.posNow - b.posNow).Normalized();
        else if (d < length)
            dir = (b.posNow - a.posNow).Normalized();
        const engine::Vector2 change = dir * error;
        // The first point is held, so its neighbour takes the whole correction. At distance 0.35
        // and length 0.25 the error is 0.1: here b moves 0.1, while in later pairs each point
        // moves 0.05.
        if (i == 0) {
            b.posNow = b.posNow + change;
        } else {
            a.posNow = a.posNow - change * 0.5f;
            b.posNow = b.posNow + change * 0.5f;
        }
    }
}

}  // namespace rv
