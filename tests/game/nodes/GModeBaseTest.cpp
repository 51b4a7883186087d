// The mode contract: Begin stores the finish callback and switches the mode on; End acts once, only on
// a mode that is switched on, and reports its key; the trace of both.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "NodesFixture.h"
#include "engine/trace/Trace.h"

namespace nodes_testing {
namespace {

// One scene holds two TestMode objects, "M" with default settings and "Quiet" with its tips off.
// Tests call Begin and End directly and read the outcome from the collected keys or from the
// trace.
class GModeBaseTest : public NodesFixture {
protected:
    void SetUp() override {
        NodesFixture::SetUp();
        ASSERT_TRUE(LoadScene("Modes", '[' + ModeObject(1, "M") + R"(, {"id": 2, "name": "Quiet",
            "components": [{"type": "TestMode", "showTips": false}]}])"));
        mode = Get<TestMode>("M");
        ASSERT_NE(mode, nullptr);
    }

    // Begins `m` with a callback that collects the keys it is handed.
    void BeginCollecting(rv::GModeBase& m) {
        m.Begin([this](const std::string& key) { keys.push_back(key); });
    }

    TestMode* mode = nullptr;
    Strings keys;
};

TEST_F(GModeBaseTest, EndActsOncePerBeginAndOnlyOnAModeThatIsOn) {
    EXPECT_FALSE(mode->enabled()) << "switched off when created";
    // The mode is still off, so this End leaves neither a key nor a trace line; the flow checked
    // below starts with "begin M".
    mode->End("early");
    EXPECT_TRUE(keys.empty());

    BeginCollecting(*mode);
    EXPECT_TRUE(mode->enabled());
    mode->End("a");
    mode->End("b");
    EXPECT_FALSE(mode->enabled());
    EXPECT_FALSE(mode->OnFinishEvent) << "the callback is cleared";

    BeginCollecting(*mode);
    // The empty string is a real key: it must arrive in the list, unlike the "c" of the second
    // End, which is dropped.
    mode->End("");
    mode->End("c");
    EXPECT_EQ(keys, (Strings{"a", ""}));
    EXPECT_EQ(Flow(), (Strings{"begin M", "end M a", "begin M", "end M "}));
}

TEST_F(GModeBaseTest, AModeSwitchedOnWithoutACallbackStillEnds) {
    // Switching the mode on directly bypasses Begin, so there is no "begin" line and no callback,
    // and End has to cope with an empty OnFinishEvent.
    mode->SetEnabled(true);
    mode->End("k");
    EXPECT_FALSE(mode->enabled());
    EXPECT_EQ(Flow(), Strings{"end M k"});

    ASSERT_TRUE(mode->CallMethod("TestBegin"));
    EXPECT_TRUE(mode->enabled());
    EXPECT_FALSE(mode->OnFinishEvent);
    mode->End("");
    EXPECT_EQ(Flow(), (Strings{"end M k", "begin M", "end M "}));
}

TEST_F(GModeBaseTest, TheTraceNamesTheModeTypeTheObjectAndTheKey) {
    // Three steps of 1/60 s give the frame 3 and the time 0.05 in the expected lines.
    Step(3);
    harness->ClearTrace();
    BeginCollecting(*mode);
    mode->End("win");
    EXPECT_EQ(
        harness->engine().trace().lines(),
        (Strings{R"({"t":0.05,"frame":3,"ev":"mode_begin","mode":"TestMode","object":"M"})",
                 R"({"t":0.05,"frame":3,"ev":"mode_end","mode":"TestMode","object":"M","key":"win"})"}));
}

TEST_F(GModeBaseTest, TheTipIsAskedForOnlyWithShowTips) {
    auto* quiet = Get<TestMode>("Quiet");
    ASSERT_NE(quiet, nullptr);
    EXPECT_FALSE(quiet->showTips) << "read from the scene";
    EXPECT_TRUE(mode->showTips) << "the default";
    // Two begins with an End between them show that the tip is requested per Begin, not once per
    // mode.
    for (TestMode* m : {mode, quiet}) {
        BeginCollecting(*m);
        m->End("");
        BeginCollecting(*m);
    }
    EXPECT_EQ(mode->tipRequests, 2);
    EXPECT_EQ(quiet->tipRequests, 0);
}

TEST_F(GModeBaseTest, ACallbackThatBeginsTheModeAgainKeepsItsNewCallback) {
    std::optional<std::string> second;
    // This runs inside End("one"). End must therefore switch off and clear the old callback before
    // calling it; doing so afterwards would wipe out the Begin made here.
    mode->Begin([this, &second](const std::string& first) {
        keys.push_back(first);
        mode->Begin([&second](const std::string& key) { second = key; });
    });
    mode->End("one");
    EXPECT_TRUE(mode->enabled()) << "begun again from the callback";
    ASSERT_TRUE(mode->OnFinishEvent);
    mode->End("two");
    EXPECT_EQ(keys, Strings{"one"});
    EXPECT_EQ(second, std::optional<std::string>("two"));
}

}  // namespace
}  // namespace nodes_testing
