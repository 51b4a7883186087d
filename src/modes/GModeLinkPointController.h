#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "modes/GModeBase.h"
#include "modes/GModeLinkPointUnit.h"

namespace engine {
class LineRenderer;
class Material;
class Prefab;
}  // namespace engine

namespace rv {

// One-stroke puzzle on a grid of points (the controller's direct children): from the start point the
// player draws a single path through every point, each step to one of the eight neighbours. Releasing
// early cuts the path back to the start point; the mode ends with "" the moment the path holds every
// point. Switched off, with the points' colliders, until Begin. The only one of its kind in a level.
// Serialized: "gridTemplate" (prefab of one point), "gridSize" ({"x": columns, "y": rows}), "gridSnap",
// "lineMaterial", "lineWidth", "lineColor", "lineSortingOrder", "isEndHideLine", and "showTips".
class GModeLinkPointController : public GModeBase {
    RV_COMPONENT(GModeLinkPointController, GModeBase)
public:
    std::shared_ptr<engine::Prefab> gridTemplate;
    GModeLinkPointUnit::Int2 gridSize{1, 1};
    float gridSnap = 1.0f;
    std::shared_ptr<engine::Material> lineMaterial;
    float lineWidth = 0.2f;
    engine::Color lineColor = engine::Color::Black();
    int lineSortingOrder = 10;
    bool isEndHideLine = false;

    // The controller of the loaded level, set when it is created; null when there is none.
    static GModeLinkPointController* Instance();

    void Awake() override;
    void OnDestroy() override;
    void Begin(FinishCallback onFinish) override;
    // Base End, then both lines shown, or hidden with isEndHideLine.
    void End(const std::string& key) override;
    bool IsFinish() const override { return b_IsAllLink; }

    // A stroke is being drawn and the path is not complete.
    bool IsBeginLink() const { return !IsFinish() && b_IsBeginLink; }
    // Starts or stops a stroke, showing or hiding the lines made so far.
    void SetIsBeginLink(bool on);
    // The end of the path; null before the start point joined it.
    GModeLinkPointUnit* LastPoint() const;
    // The path, start point first.
    const std::vector<engine::Ref<GModeLinkPointUnit>>& Path() const { return stackLink; }

    // Appends a point not yet in the path; false when it is in it already.
    bool AddLinkPoint(GModeLinkPointUnit* unit);
    // Takes the last point off the path; the start point stays.
    void DeletLinkPoint();
    // Cuts the path back to the start point.
    void ClearLinkPoint();
    // Whether `unit` is one of the eight neighbours of the path's end.
    bool CheckLinkLastPoint(const GModeLinkPointUnit* unit) const;
    // Whether the path holds every point; ends the mode when it does.
    bool CheckAllLink();
    // Redraws the path line and, for a pointer at `screenPoint`, the line from the path's end to it;
    // without one the pointer line is hidden. Makes both lines on first use.
    void SetLinePosition(std::optional<engine::Vector2> screenPoint = std::nullopt);
    // A new line object "Line - " + name: world-space points, rounded joints and ends, the controller's
    // material, width, colour and sorting order.
    engine::LineRenderer* CreatLine(const std::string& name);
    void EnableUnitsCollider(bool on);

    // Authoring tool: replaces the children with a gridSize grid of gridTemplate copies centred on the
    // controller, columns to the right and rows downward, gridSnap apart (cells are the template
    // sprite's size at 100 pixels a unit). Each point is named "<column>-<row>" and knows its coord; the
    // first is the start point showing spriteLink, every other shows spriteDefault in white. Not for
    // play: it starts no path. Callable by name ("Grid").
    void Grid();

private:
    std::vector<engine::Ref<GModeLinkPointUnit>> stackLink;
    std::vector<engine::Vector3> listPos;
    bool b_IsBeginLink = false;
    bool b_IsAllLink = false;
    engine::Ref<engine::LineRenderer> m_LineLink;
    engine::Ref<engine::LineRenderer> m_LineMouse;
};

}  // namespace rv
