#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class LoadContext;
}  // namespace engine

namespace rv {

// An authoring tool: Fit() gives the 2D box collider of its object the drawn size of its sprite
// renderer (the sprite's size in world units, or the renderer's size when it draws sliced). Nothing
// happens at run time; tools/AuthorScene runs it over a scene file.
class SpriteRAutoCollider : public engine::Component {
    RV_COMPONENT(SpriteRAutoCollider, engine::Component)
public:
    /// The size the box should take; none without a sprite to measure.
    std::optional<engine::Vector2> DrawnSize() const;
    /// Sets the box to DrawnSize; false (and nothing changed) when there is no box or no sprite.
    bool Fit();

    /// What the authored setup lacks, one line each (the validator's check).
    std::vector<std::string> SetupProblems() const;
    void CheckSetup(engine::LoadContext& ctx) const;

private:
    // Fit by name: logs what is missing when there is nothing to fit.
    void FitNow();
};

}  // namespace rv
