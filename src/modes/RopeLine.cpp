/*
 * Describes in text what would spoil a rope's line or chain, and hands finished points to the line
 * renderer. The checks change nothing and leave the reaction to the caller; ChainProblems appends
 * to a given list, so one report can hold both kinds.
 */
#include "modes/RopeLine.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"

namespace rv {

std::vector<std::string> RopeLine::LineProblems(const engine::Object& obj) {
    std::vector<std::string> problems;
    const auto* line = obj.GetComponent<engine::LineRenderer>();
    // A missing renderer is reported alone, as there is no space setting to read without one.
    if (!line)
        problems.emplace_back("no LineRenderer on the object: the rope is never drawn");
    else if (!line->useWorldSpace)
        problems.emplace_back("the LineRenderer draws in its object's space: the rope's world points would be moved");
    return problems;
}

void RopeLine::ChainProblems(int segmentLength, float ropeSegLen, float lineWidth, std::vector<std::string>& out) {
    if (segmentLength < 2)
        out.push_back("segmentLength is " + std::to_string(segmentLength) + ": a rope needs two points at least");
    // Written as a negation so that NaN is reported along with zero and negative lengths.
    if (!(ropeSegLen > 0.0f))
        out.push_back(fmt::format("ropeSegLen is {}", ropeSegLen) + ": the points have no room between them");
    if (lineWidth < 0.0f) out.push_back(fmt::format("lineWidth is {}", lineWidth) + ": the rope cannot be drawn");
}

void RopeLine::Draw(engine::LineRenderer& line, float width, std::vector<engine::Vector3> points) {
    line.startWidth = width;
    line.endWidth = width;
    line.SetPositions(std::move(points));
}

}  // namespace rv
