#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "modes/GModeBase.h"

namespace engine {
class LineRenderer;
class Material;
}  // namespace engine

namespace rv {

class GModeLinkLineUnit;

// Matching by drawn lines: every unit of group A is joined to a unit of group B (the groups are told
// apart by their objects' tags). Once every A unit has a partner the mode ends with the partners' group
// positions, 1-based, joined by "#" in A order ("2#1#3"). The only one of its kind in a level.
// Serialized: "LineMaterial", "LineWidth", "LineColor", "GroupUnitsA", "GroupUnitsB", and "showTips".
class GModeLinkLineController : public GModeBase {
    RV_COMPONENT(GModeLinkLineController, GModeBase)
public:
    std::shared_ptr<engine::Material> LineMaterial;
    float LineWidth = 0.2f;
    engine::Color LineColor = engine::Color::Black();
    std::vector<engine::Ref<GModeLinkLineUnit>> GroupUnitsA;
    std::vector<engine::Ref<GModeLinkLineUnit>> GroupUnitsB;

    // Linking is allowed: from Begin until the matching is complete.
    bool IsStart = false;

    // The controller of the loaded level, set when it is created; null when there is none.
    static GModeLinkLineController* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Begin(FinishCallback onFinish) override;

    // Called by a unit after each link: ends the mode with the matching key once every A unit is linked.
    void OnUnitLink();
    // A new line object "Line - " + name at the world origin: two points in its own space, the
    // controller's material, width and colour.
    engine::LineRenderer* CreatLine(const std::string& name);
};

}  // namespace rv
