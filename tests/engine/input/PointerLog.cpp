/*
 * Turns the pointer events its object receives into lines of the harness's hook log, so that tests
 * can compare their order as text. Each handler passes a fixed word to Record, which adds who
 * received it.
 */
#include "PointerLog.h"

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "support/EngineHarness.h"

namespace input_tests {

RV_REGISTER_TYPE(PointerLog)

void PointerLog::Describe(engine::TypeBuilder<PointerLog>& b) {
    b.Field("label", &PointerLog::label);
}

void PointerLog::Record(const char* event) const {
    // Without a label the object's name is logged.
    testing_support::EngineHarness::Mark(label.empty() ? gameObject().name() : label, event);
}

void PointerLog::OnPointerDown(engine::PointerEventData&) {
    Record("down");
}
void PointerLog::OnPointerUp(engine::PointerEventData&) {
    Record("up");
}
void PointerLog::OnPointerClick(engine::PointerEventData&) {
    Record("click");
}
void PointerLog::OnPointerEnter(engine::PointerEventData&) {
    Record("enter");
}
void PointerLog::OnPointerExit(engine::PointerEventData&) {
    Record("exit");
}

}  // namespace input_tests
