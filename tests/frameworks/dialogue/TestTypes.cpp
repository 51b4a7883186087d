/*
 * Gives dialogue graphs nodes and tasks whose behaviour is set by fields and whose calls can be
 * checked afterwards. The registration macros and Describe make the types and their named fields
 * known to the engine, and the hooks read parameters through Value() at the moment they run. Nodes
 * steer the tree by the Status they return or by Continue(), while tasks finish by calling
 * EndAction(). RecordTask writes no trace entry and keeps its readings in seen instead.
 */
#include "TestTypes.h"

#include <cstdio>

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "support/EngineHarness.h"

namespace dialogue_test {

using testing_support::EngineHarness;

RV_REGISTER_DIALOGUE_TYPE(TestPick)

void TestPick::Describe(engine::TypeBuilder<TestPick>& b) {
    b.Field("output", &TestPick::output).Field("wait", &TestPick::wait).Field("fail", &TestPick::fail);
}

Status TestPick::OnExecute() {
    ++runs;
    EngineHarness::Mark(id(), "execute");
    // The run is counted and marked before any exit, so a failing run shows too. fail wins over
    // wait, and output is read only when neither is set.
    if (fail) return Status::Failure;
    if (wait) return Status::Running;
    const int n = Value(output);
    if (n < 0) return Status::Success;
    Continue(n);
    return Status::Running;  // ignored: the tree has moved on
}

void TestPick::OnUpdate() {
    EngineHarness::Mark(id(), "update");
}

void TestPick::OnStop() {
    EngineHarness::Mark(id(), "stop");
}

RV_REGISTER_DIALOGUE_TYPE(TestActorNode)

void TestActorNode::Describe(engine::TypeBuilder<TestActorNode>&) {}

Status TestActorNode::OnExecute() {
    EngineHarness::Mark(id(), "actor " + actor()->name());
    return Status::Success;
}

RV_REGISTER_DIALOGUE_TYPE(ProbeTask)

void ProbeTask::Describe(engine::TypeBuilder<ProbeTask>& b) {
    b.Field("label", &ProbeTask::label)
        .Field("seconds", &ProbeTask::seconds)
        .Field("succeed", &ProbeTask::succeed);
}

void ProbeTask::OnExecute() {
    EngineHarness::Mark(label, "execute " + (agent() ? agent()->name() : std::string("none")));
    if (Value(seconds) == 0.0f) EndAction(succeed);
}

void ProbeTask::OnUpdate() {
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.4f", elapsedTime());
    EngineHarness::Mark(label, std::string("update ") + elapsed);
    const float s = Value(seconds);
    // seconds is read again on each update. With 0.5 and updates at 0.2, 0.4 and 0.6 the task ends
    // on the third, and the mark above has already put that last update in the trace.
    if (s >= 0.0f && elapsedTime() >= s) EndAction(succeed);
}

void ProbeTask::OnStop(bool interrupted) {
    EngineHarness::Mark(label, interrupted ? "stop interrupted" : "stop");
}

RV_REGISTER_TYPE(TestTrigger)

void TestTrigger::Describe(engine::TypeBuilder<TestTrigger>& b) {
    b.Field("target", &TestTrigger::target).Field("delay", &TestTrigger::delay);
}

RV_REGISTER_DIALOGUE_TYPE(RecordTask)

void RecordTask::Describe(engine::TypeBuilder<RecordTask>& b) {
    b.Field("flag", &RecordTask::flag)
        .Field("count", &RecordTask::count)
        .Field("amount", &RecordTask::amount)
        .Field("text", &RecordTask::text)
        .Field("point", &RecordTask::point)
        .Field("position", &RecordTask::position)
        .Field("tint", &RecordTask::tint)
        .Field("target", &RecordTask::target)
        .Field("place", &RecordTask::place)
        .Field("probe", &RecordTask::probe)
        .Field("mood", &RecordTask::mood)
        .Field("counter", &RecordTask::counter)
        .Field("targets", &RecordTask::targets)
        .Field("triggers", &RecordTask::triggers);
}

void RecordTask::OnExecute() {
    seen.flag = Value(flag);
    seen.count = Value(count);
    seen.amount = Value(amount);
    seen.text = Value(text);
    seen.point = Value(point);
    seen.position = Value(position);
    seen.tint = Value(tint);
    seen.target = Value(target);
    seen.place = Value(place);
    seen.probe = Value(probe);
    seen.mood = Value(mood);
    seen.counter = Value(counter);
    // Clearing makes a second run start afresh instead of appending. One pointer is pushed per
    // element, so positions match the field's; these raw pointers keep nothing alive.
    seen.targets.clear();
    for (const auto& t : targets) seen.targets.push_back(Value(t).get());
    seen.triggerTargets.clear();
    for (const auto& t : triggers) seen.triggerTargets.push_back(Value(t.target).get());
    // The write follows all the reads, so seen.counter holds the value from before it: 4 is
    // recorded, 5 is stored.
    SetValue(counter, seen.counter + 1);
    EndAction(true);
}

}  // namespace dialogue_test
