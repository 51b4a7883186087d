/*
 * Reads the duration afresh at the start and on each update, and ends the task once elapsed time
 * has reached it.
 */
#include "dialogue/WaitTask.h"

#include "engine/core/TypeBuilder.h"

namespace dialogue {

RV_REGISTER_DIALOGUE_TYPE(WaitTask)

void WaitTask::Describe(engine::TypeBuilder<WaitTask>& b) {
    b.Field("seconds", &WaitTask::seconds);
}

void WaitTask::OnExecute() {
    if (Value(seconds) <= 0.0f) EndAction(true);
}

void WaitTask::OnUpdate() {
    if (elapsedTime() >= Value(seconds)) EndAction(true);
}

}  // namespace dialogue
