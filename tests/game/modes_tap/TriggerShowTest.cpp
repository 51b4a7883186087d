// Trigger show: BallA falls into ZoneA (about 0.65 s after the load), BallB into ZoneB (about 0.9 s);
// the Rock, which is nobody's target, passes through ZoneA first (about 0.43 s).
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/modes_tap/ModesTapFixture.h"
#include "modes/GModeTriggerShowController.h"
#include "modes/GModeTriggerShowUnit.h"

namespace modes_tap_testing {
namespace {

constexpr const char* kScene = "ModesTapTriggerShow";

class TriggerShowTest : public ModesTapFixture {
protected:
    void SetUp() override {
        ModesTapFixture::SetUp();
        Load(kScene);
        mode = Get<rv::GModeTriggerShowController>("TriggerShow");
    }
    bool Active(const char* name) { return Find(name)->activeSelf(); }
    rv::GModeTriggerShowController* mode = nullptr;
};

TEST_F(TriggerShowTest, ZonesStayOffUntilBegin) {
    EXPECT_FALSE(mode->enabled());
    EXPECT_FALSE(Get<engine::Collider2D>("ZoneA")->enabled());
    harness->StepSeconds(1.2);
    EXPECT_TRUE(Active("ZoneA") && Active("ZoneB")) << "the balls fell through zones that were off";
    EXPECT_FALSE(Active("FlagA") || Active("FlagB"));
}

TEST_F(TriggerShowTest, WhicheverComesFirstOfAllReachedAndTimeUpDecides) {
    struct Row {
        const char* what;
        float timeToEnd;
        std::string key;
        double from, to;  // the end falls in this span of game time
    };
    const Row rows[] = {
        {"the last unit reached before the time is up", 3.0f, "a", 0.85, 1.0},
        {"the time is up before the balls arrive", 0.5f, "b", 0.49, 0.52},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Restart();
        Load(kScene);
        mode = Get<rv::GModeTriggerShowController>("TriggerShow");
        mode->timeToEnd = r.timeToEnd;
        Begin(*mode);
        EXPECT_TRUE(Get<engine::Collider2D>("ZoneA")->enabled());

        // The rock has been through ZoneA by now; BallA has not arrived yet.
        StepUntil(0.45);
        EXPECT_TRUE(Active("ZoneA"));
        EXPECT_FALSE(Active("FlagA")) << "an object other than the target changes nothing";
        EXPECT_EQ(mode->units.size(), 2u);

        while (finishes.empty() && now() < 4.0) harness->Step();
        ASSERT_EQ(Keys(), std::vector<std::string>{r.key});
        EXPECT_GE(now(), r.from);
        EXPECT_LE(now(), r.to);

        StepUntil(4.0);
        EXPECT_EQ(Keys(), std::vector<std::string>{r.key}) << "the other outcome is ignored";
        EXPECT_EQ(ModeEnds(), std::vector<Json>{EndLine("GModeTriggerShowController", "TriggerShow", r.key)});
        // Reached zones show their objects and go away, before or after the end.
        EXPECT_TRUE(Active("FlagA") && Active("FlagB"));
        EXPECT_FALSE(Active("ZoneA") || Active("ZoneB"));
        EXPECT_TRUE(mode->units.empty());
    }
}

TEST_F(TriggerShowTest, AnEmptyListLosesWhenTheTimeIsUp) {
    auto* empty = Get<rv::GModeTriggerShowController>("EmptyShow");
    ASSERT_TRUE(empty->units.empty());
    Begin(*empty);
    StepUntil(0.95);
    EXPECT_TRUE(finishes.empty());
    StepUntil(1.1);
    EXPECT_EQ(Keys(), std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace modes_tap_testing
