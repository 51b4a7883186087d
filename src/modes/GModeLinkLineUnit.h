#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"

namespace engine {
class LineRenderer;
struct Vector3;
}  // namespace engine

namespace rv {

// One end of a line-link match, on an object with a collider. A drag that begins here draws this
// unit's line to the pointer; released over a unit of the other group (another object tag) the two are
// linked. Starting a new drag undoes the unit's link. Does nothing while the controller is not running.
class GModeLinkLineUnit : public engine::Component,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler {
    RV_COMPONENT(GModeLinkLineUnit, engine::Component)
public:
    // The unit linked to, or null.
    GModeLinkLineUnit* LinkTarget() const { return target.get(); }
    // 1-based position in its group, given by the controller.
    int KeyIndex() const { return index; }
    // This unit's line; null until its first drag.
    engine::LineRenderer* Line() const { return line.get(); }

    // Links to `unit`: a former partner is reset first, then this unit (its line hidden).
    void SetLink(GModeLinkLineUnit* unit);
    // Forgets the partner and hides this unit's line.
    void ResetLink();

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    friend class GModeLinkLineController;

    // Whether the level's controller takes links now.
    static bool Linking();
    void SetLineEnd(engine::Vector3 end);

    engine::Ref<GModeLinkLineUnit> target;
    int index = 0;
    std::function<void()> onLinkEnd;
    engine::Ref<engine::LineRenderer> line;
};

}  // namespace rv
