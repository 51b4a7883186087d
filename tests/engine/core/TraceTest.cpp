// The trace: one JSON object a line, {"t", "frame", "ev", ...fields in the order given}.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/trace/Trace.h"
#include "engine/util/JsonUtil.h"
#include "support/EngineHarness.h"

namespace {

using testing_support::EngineHarness;

// At 60 steps a second, three steps bring the clock to 3/60 = 0.05 and the fourth to 4/60, written
// as 0.066667. ClearTrace drops the collected lines but resets neither the time nor the frame
// number. The static Event lands in the same trace as Emit called on the engine's own object.
TEST(Trace, LinesHoldTimeFrameEventThenFieldsInOrder) {
    EngineHarness h(RV_TEST_FIXTURES, 60);
    h.Step(3);
    h.ClearTrace();
    engine::Trace& trace = h.engine().trace();
    trace.Emit("coins", {{"total", 12}});
    trace.Emit("ad", {{"kind", "rewarded"}, {"placement", "提示"}, {"ok", true}, {"seconds", 1.5}});
    h.Step();
    engine::Trace::Event("level_end", {{"level", 7}, {"win", false}, {"firstClear", true}});
    EXPECT_EQ(
        trace.lines(),
        (std::vector<std::string>{
            R"({"t":0.05,"frame":3,"ev":"coins","total":12})",
            R"({"t":0.05,"frame":3,"ev":"ad","kind":"rewarded","placement":"提示","ok":true,"seconds":1.5})",
            R"({"t":0.066667,"frame":4,"ev":"level_end","level":7,"win":false,"firstClear":true})"}));
}

// At 50 steps a second each step adds 0.02 to the time. The first read happens while the trace
// still holds the file open, so an event left in a buffer would fail it.
TEST(Trace, FileGetsOneLineAnEventAsItHappens) {
    testing_support::TempDir dir;
    EngineHarness h(RV_TEST_FIXTURES, 50);
    engine::Trace& trace = h.engine().trace();
    std::string error;
    ASSERT_TRUE(trace.Open(dir.path() / "t.jsonl", error)) << error;
    h.Step();
    trace.Emit("sound", {{"key", "click"}});
    std::string text;
    ASSERT_TRUE(engine::JsonUtil::ReadFile(dir.path() / "t.jsonl", text));
    EXPECT_EQ(text, "{\"t\":0.02,\"frame\":1,\"ev\":\"sound\",\"key\":\"click\"}\n");  // flushed at once
    h.Step();
    trace.Emit("music", {{"key", "villa"}});
    trace.Close();
    // The second event is appended: the first line stays as it was.
    ASSERT_TRUE(engine::JsonUtil::ReadFile(dir.path() / "t.jsonl", text));
    EXPECT_EQ(text,
              "{\"t\":0.02,\"frame\":1,\"ev\":\"sound\",\"key\":\"click\"}\n"
              "{\"t\":0.04,\"frame\":2,\"ev\":\"music\",\"key\":\"villa\"}\n");
}

// The folder in the path does not exist and Open does not create it; it returns false and puts the
// path in the reason.
TEST(Trace, OpeningAnUnwritableFileFailsWithAReason) {
    EngineHarness h;
    std::string error;
    EXPECT_FALSE(h.engine().trace().Open("/nonexistent-folder/t.jsonl", error));
    EXPECT_EQ(error, "cannot write trace file /nonexistent-folder/t.jsonl");
}

}  // namespace
