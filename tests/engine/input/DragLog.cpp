/*
 * Records the pointer's position from each drag callback in lastPosition and marks the event under
 * the object's name, so a test can check both the order of events, such as "Panel.beginDrag"
 * before "Panel.drag", and where the last one happened.
 */
#include "DragLog.h"

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/PointerEventData.h"
#include "support/EngineHarness.h"

namespace input_tests {

RV_REGISTER_TYPE(DragLog)

void DragLog::Describe(engine::TypeBuilder<DragLog>&) {}

void DragLog::OnBeginDrag(engine::PointerEventData& e) {
    lastPosition = e.position;
    testing_support::EngineHarness::Mark(gameObject().name(), "beginDrag");
}

void DragLog::OnDrag(engine::PointerEventData& e) {
    lastPosition = e.position;
    testing_support::EngineHarness::Mark(gameObject().name(), "drag");
}

void DragLog::OnEndDrag(engine::PointerEventData& e) {
    lastPosition = e.position;
    testing_support::EngineHarness::Mark(gameObject().name(), "endDrag");
}

}  // namespace input_tests
