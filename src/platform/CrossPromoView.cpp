/*
 * Forwards readiness, show and hide requests to the native shell through NativeBridge, keeping no
 * state of its own. Awake enters the component in SceneSingleton and OnDestroy takes it out, and
 * instance() reads from there.
 */
#include "platform/CrossPromoView.h"

#include "core/SceneSingleton.h"
#include "engine/core/TypeBuilder.h"
#include "platform/NativeBridge.h"

namespace rv {

RV_REGISTER_TYPE(CrossPromoView)

void CrossPromoView::Describe(engine::TypeBuilder<CrossPromoView>&) {}

CrossPromoView* CrossPromoView::instance() {
    return SceneSingleton<CrossPromoView>::Get();
}

void CrossPromoView::Awake() {
    SceneSingleton<CrossPromoView>::Set(*this);
}

void CrossPromoView::OnDestroy() {
    SceneSingleton<CrossPromoView>::Clear(*this);
}

bool CrossPromoView::IsReady() const {
    auto* s = NativeBridge::Call("CrossPromoView.IsReady");
    // Without a shell the view counts as not ready.
    return s && s->IsCrossPromoReady();
}

void CrossPromoView::Show(float x, float y, float width, float height, float rotation, bool feedList,
                          const std::string& titleFontColor) {
    // The arguments are listed twice, named for the trace and then in order for the shell, so a
    // new parameter has to be added in both places. Without a shell the request is dropped, not
    // kept for later.
    if (auto* s = NativeBridge::Call("CrossPromoView.Show", {{"x", x},
                                                             {"y", y},
                                                             {"width", width},
                                                             {"height", height},
                                                             {"rotation", rotation},
                                                             {"feedList", feedList},
                                                             {"titleFontColor", titleFontColor}})) {
        s->ShowCrossPromo(x, y, width, height, rotation, feedList, titleFontColor);
    }
}

void CrossPromoView::Hide(bool feedList) {
    if (auto* s = NativeBridge::Call("CrossPromoView.Hide", {{"feedList", feedList}}))
        s->HideCrossPromo(feedList);
}

}  // namespace rv
