/*
 * Maps a UI object's own rectangle through its canvas to screen pixels.
 */
#include "support/UiScreen.h"

#include "engine/core/Object.h"
#include "engine/math/Affine2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

engine::Rect ScreenRect(const engine::Object& obj) {
    auto* rect = obj.GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = engine::Canvas::Of(obj.transform());
    if (!rect || !canvas) return {};
    // Must come before the reads below, which depend on the layout.
    canvas->UpdateLayout();
    const engine::Affine2D map = canvas->LocalToScreen(obj.transform());
    const engine::Rect r = rect->rect();
    // Two opposite corners suffice without rotation: x from 0 to 10 at scale 2 gives width 20.
    const engine::Vector2 a = map.Apply({r.x, r.y});
    const engine::Vector2 b = map.Apply({r.xMax(), r.yMax()});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

}  // namespace testing_support
