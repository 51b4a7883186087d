#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/EventHandlers.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace rv {

// A point of a link-point grid (a direct child of the controller), with a sprite renderer and a 2D
// collider. A stroke starts with a drag on the start point; entering a neighbouring point adds it to
// the path, re-entering the point last added takes it off again.
// Serialized: "isStart", "coord" ({"x": column, "y": row}), "spriteDefault", "spriteLink".
class GModeLinkPointUnit : public engine::Component,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler,
                           public engine::IPointerEnterHandler {
    RV_COMPONENT(GModeLinkPointUnit, engine::Component)
public:
    // Two ints: (column, row) of a point, (columns, rows) of a grid.
    struct Int2 {
        RV_STRUCT(Int2)
    public:
        int x = 0;
        int y = 0;
    };

    bool isStart = false;
    Int2 coord;
    std::shared_ptr<engine::Sprite> spriteDefault;
    std::shared_ptr<engine::Sprite> spriteLink;

    void Start() override;

    // Shows spriteLink for a point in the path, spriteDefault otherwise.
    void SetLink(bool linked);

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;

private:
    engine::Ref<engine::SpriteRenderer> sprite;
};

}  // namespace rv
