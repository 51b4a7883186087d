#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/IPostEffect.h"

namespace engine {

class Material;
class Object;
class RenderTexture;

// A full-screen pass of the camera on the same object that outlines chosen objects: the renderers of
// `targets` and their children that the camera sees are drawn through "Hidden/Occupied" into a
// temporary mask of the picture's size, and the mask is drawn through "Hidden/Outline" over the
// picture ("_SceneTex"), with "_Color" = `outlineColor`, "_Width" = `outlineWidth` and "_Iterations" =
// `iterations`. Without targets, or when none is seen, the picture is copied unchanged.
// Serialized: "targets", "outlineColor", "outlineWidth", "iterations".
class SelectionOutline : public Component, public IPostEffect {
    RV_COMPONENT(SelectionOutline, Component)
public:
    std::vector<Ref<Object>> targets;
    Color outlineColor{0, 1, 0, 1};
    int outlineWidth = 4;
    int iterations = 1;

    /// Draws the camera's picture with the targets outlined.
    void OnRenderImage(const RenderTexture& source, DrawContext& destination) override;

private:
    std::shared_ptr<Material> occupied_;
    std::shared_ptr<Material> composite_;
    std::shared_ptr<RenderTexture> mask_;
    std::shared_ptr<RenderTexture> scene_;
};

}  // namespace engine
