/*
 * Runs the life cycle shared by the puzzle modes: Begin stores a callback and enables the
 * component, End disables it and hands over the result. Stop goes through the same End, with a
 * flag that keeps it silent.
 */
#include "modes/GModeBase.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/trace/Trace.h"
#include "ui/UIGamePlay.h"

namespace rv {

RV_REGISTER_TYPE(GModeBase)

void GModeBase::Describe(engine::TypeBuilder<GModeBase>& b) {
    b.Field("showTips", &GModeBase::showTips);
    b.Method("TestBegin", &GModeBase::TestBegin);
}

void GModeBase::Begin(FinishCallback onFinish) {
    OnFinishEvent = std::move(onFinish);
    begun_ = true;
    SetEnabled(true);
    engine::Trace::Event("mode_begin", {{"mode", GetType().name}, {"object", gameObject().name()}});
    if (showTips) ShowHudTips();
}

void GModeBase::End(const std::string& key) {
    // A second End, say from a time-out after the mode was decided, stops here.
    if (!enabled()) return;
    // Switched off before the callback runs, so a Begin made inside it is not undone afterwards.
    SetEnabled(false);
    begun_ = false;
    if (stopping_) {
        engine::Trace::Event("mode_stop", {{"mode", GetType().name}, {"object", gameObject().name()}});
        return;
    }
    engine::Trace::Event("mode_end",
                         {{"mode", GetType().name}, {"object", gameObject().name()}, {"key", key}});
    // Taken out first: the callback may begin this mode again with a new one.
    FinishCallback onFinish = std::exchange(OnFinishEvent, nullptr);
    if (onFinish) onFinish(key);
}

void GModeBase::Stop() {
    if (!IsRunning()) return;
    OnFinishEvent = nullptr;
    StopAllCoroutines();
    stopping_ = true;
    End("");
    // Lowered again so that the End of a later run reports normally.
    stopping_ = false;
}

void GModeBase::ShowHudTips() {
    UIGamePlay* hud = UIGamePlay::Instance();
    if (hud && !hud->closing()) hud->ShowTips();
}

void GModeBase::TestBegin() {
    Begin(nullptr);
}

}  // namespace rv
