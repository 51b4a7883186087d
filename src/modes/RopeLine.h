#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class LineRenderer;
class Object;
}  // namespace engine

namespace rv {

// What the simulated ropes share about their drawn line and their authored sizes.
class RopeLine {
public:
    /// The object's line renderer is missing or draws in its object's space (the rope's points are
    /// world points).
    static std::vector<std::string> LineProblems(const engine::Object& obj);
    /// A chain that cannot hang: fewer than two points, no rest length, a negative width.
    static void ChainProblems(int segmentLength, float ropeSegLen, float lineWidth, std::vector<std::string>& out);
    /// Gives the line `width` at both ends and `points`.
    static void Draw(engine::LineRenderer& line, float width, std::vector<engine::Vector3> points);
};

}  // namespace rv
