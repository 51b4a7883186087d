// The mask-show mode played on its fixture scene: a 1 x 1 window (the lens) at (0, -3) over hidden
// points SpotA (-1.125, 1) and SpotB (1.125, -1.5); m_CheckTime 1; the sign "Mark" starts hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/modes_drag/DragModeFixture.h"
#include "modes/GModeMaskShow.h"

namespace modes_drag_testing {
namespace {

const Vector3 kHome{0, -3, 0};
const Vector3 kSpotA{-1.125f, 1, 0};
const Vector3 kSpotB{1.125f, -1.5f, 0};
// Clear of both points.
const Vector3 kAway{1.125f, 2.5f, 0};

class MaskShowTest : public DragModeFixture {
protected:
    // When the sign was shown and for how long.
    struct Shown {
        double at;
        double seconds;
    };

    void Fresh() {
        Restart();
        mode = Load<rv::GModeMaskShow>("MaskShow", "Lens");
        ASSERT_NE(mode, nullptr);
        mark = Find("Mark");
        ASSERT_NE(mark, nullptr);
        shown.clear();
    }
    Vector3 Lens() { return mode->transform().position(); }

    // Runs frames, noting every showing of the sign.
    void Watch(double seconds) {
        bool was = mark->activeSelf();
        Run(seconds, [&] {
            const bool is = mark->activeSelf();
            if (is && !was) shown.push_back({Now(), 0});
            if (!is && was) shown.back().seconds = Now() - shown.back().at;
            was = is;
        });
    }
    int Count(int strength) {
        int n = 0;
        for (int v : Vibrations()) n += v == strength ? 1 : 0;
        return n;
    }

    rv::GModeMaskShow* mode = nullptr;
    engine::Object* mark = nullptr;
    std::vector<Shown> shown;
};

// The lens sits on SpotA for a first visit, goes away for 0.4 s, and comes back for a second visit.
// Every frame with a point inside asks for a vibration of strength 1.
TEST_F(MaskShowTest, TimeInsideTheWindowAddsUpOverVisits) {
    struct Case {
        double first, second;
        bool found;
    };
    for (const Case& c : {Case{0.6, 0.5, true}, Case{0.6, 0.3, false}}) {
        SCOPED_TRACE(c.second);
        ASSERT_NO_FATAL_FAILURE(Fresh());
        Begin(*mode);
        Play(Drop(kHome, {kSpotA, kAway, kSpotA, kAway}, 0.1, {c.first, 0.4, c.second, 0.3}));
        Watch(4.5);

        ASSERT_EQ(shown.size(), c.found ? 1u : 0u);
        const double inside = c.found ? 1.0 : c.first + c.second;
        EXPECT_NEAR(Count(1), inside * 60, 3) << "frames with the point inside";
        if (c.found) {
            EXPECT_NEAR(shown[0].at, 0.1 + 0.2 + c.first + 0.4 + (1.0 - c.first), 0.05);
            EXPECT_NEAR(shown[0].seconds, 1.5, 0.02);
            EXPECT_LT(PlaneDistance(Lens(), kSpotA), 0.1f) << "the move away came during the show";
        } else {
            EXPECT_EQ(PlaneDistance(Lens(), kAway), 0.0f);
        }
        EXPECT_TRUE(keys.empty()) << "SpotB is still hidden";
        EXPECT_TRUE(mode->enabled());
    }
}

TEST_F(MaskShowTest, WhileAFindIsShownDragsAreIgnored) {
    ASSERT_NO_FATAL_FAILURE(Fresh());
    Begin(*mode);
    // Found at about 1.3 s and shown until about 2.8 s. The same gesture goes on at 1.5 s, a new one
    // comes at 2.0 s, and another after the show at 3.2 s.
    Json steps = Drop(kHome, {kSpotA, kAway}, 0.1, {1.2, 0.3});
    Append(steps, Drop(kSpotA, {kAway}, 2.0));
    Append(steps, Drop(kSpotA, {kAway}, 3.2));
    Play(steps);

    Watch(2.7);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_LT(PlaneDistance(Lens(), kSpotA), 0.1f) << "neither gesture moved the window";

    Watch(1.5);
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_EQ(PlaneDistance(Lens(), kAway), 0.0f) << "after the show a new gesture moves it again";
    EXPECT_TRUE(keys.empty());
}

// SpotA is found first, then (after its show) SpotB.
TEST_F(MaskShowTest, TheModeEndsWhenAllAreFoundOrAtTheFirstFindWithCheckAnyFinish) {
    struct Case {
        bool anyFinish;
        double endsAfter, endsBefore;
        Vector3 rest;
    };
    for (const Case& c : {Case{false, 4.0, 4.5, kSpotB}, Case{true, 1.2, 1.5, kSpotA}}) {
        SCOPED_TRACE(c.anyFinish);
        ASSERT_NO_FATAL_FAILURE(Fresh());
        mode->m_CheckAnyFinish = c.anyFinish;
        const double begun = Now();
        Begin(*mode);
        Json steps = Drop(kHome, {kSpotA}, 0.1, {1.2});
        Append(steps, Drop(kSpotA, {kSpotB}, 3.0, {1.2}));
        Play(steps);
        Watch(7.0);

        ASSERT_EQ(keys, std::vector<std::string>{""});
        EXPECT_GT(endTime - begun, c.endsAfter);
        EXPECT_LT(endTime - begun, c.endsBefore);
        ExpectTraces("GModeMaskShow", "Lens", "");
        EXPECT_LT(PlaneDistance(Lens(), c.rest), 0.1f) << "an ended mode takes no drags";
        // The last find is shown after the end all the same.
        ASSERT_FALSE(shown.empty());
        EXPECT_NEAR(shown.back().at, endTime, 0.02);
        EXPECT_NEAR(shown.back().seconds, 1.5, 0.02);
        EXPECT_FALSE(mark->activeSelf());
    }
}

// Both points inside at once pass the threshold in the same frame: one show, at their mean.
TEST_F(MaskShowTest, PointsFoundTogetherAreShownAtTheirMeanPosition) {
    ASSERT_NO_FATAL_FAILURE(Fresh());
    const Vector3 nearA{-0.84375f, 1.1875f, 0};
    Find("SpotB")->transform().SetPosition(nearA);
    Begin(*mode);
    Play(Drop(kHome, {{-0.84375f, 1.3125f, 0}}, 0.1, {1.5}));
    Watch(4.0);

    ASSERT_EQ(keys, std::vector<std::string>{""});
    ASSERT_EQ(shown.size(), 1u);
    const Vector3 mean = (kSpotA + nearA) * 0.5f;
    EXPECT_LT(PlaneDistance(Lens(), mean), 0.1f);
    EXPECT_GT(PlaneDistance(Lens(), mean), 0.0f) << "glides until within 0.1, then stops";
}

// SpotB sits 0.28 right of SpotA. The window first covers SpotA alone for a moment, then both: SpotA is
// found first, and SpotB a few frames later while the window still glides to SpotA. Two shows pulling
// the window two ways would never arrive; the later find takes the window over instead.
TEST_F(MaskShowTest, AFindDuringTheGlideToAnEarlierOneTakesTheWindowOver) {
    ASSERT_NO_FATAL_FAILURE(Fresh());
    const Vector3 besideA{-0.84375f, 1, 0};
    Find("SpotB")->transform().SetPosition(besideA);
    Begin(*mode);
    Play(Drop(kHome, {{-1.40625f, 1, 0}, {-0.84375f, 1.3125f, 0}}, 0.1, {0.05, 2.0}));
    Watch(4.5);

    ASSERT_EQ(keys, std::vector<std::string>{""});
    EXPECT_LT(PlaneDistance(Lens(), besideA), 0.1f);
    ASSERT_EQ(shown.size(), 1u) << "the sign shows once the window has arrived";
    EXPECT_NEAR(shown[0].seconds, 1.5, 0.02);
}

}  // namespace
}  // namespace modes_drag_testing
