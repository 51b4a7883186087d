// Physics lines: strokes drawn by scripted pointer input over a box (top at y -3.5) and a post (x 1.3 to
// 1.7, y -0.5 to 2.5), with an interface bar over the top 160 pixels (world y above 4.8).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/audio/AudioSource.h"
#include "game/modes_physics/ModesPhysicsFixture.h"
#include "modes/GModePhysicsLine.h"
#include "modes/TrignometricRotation.h"

namespace modes_physics_testing {
namespace {

// Drives the line-drawing mode with timed pointer strokes and checks the lines it leaves: where
// they are cut, how they fall, when their length is reported and how many are kept. Open loads the
// scene and fetches the mode; a test then sets the mode's fields, calls Begin, queues a Stroke and
// steps on before reading the result. Lines stay in the world between strokes, so a later one can
// run into an earlier one. With m_IsLinePhysics off they hang where they were drawn. The last test
// checks the wobble's angles without a scene.
constexpr const char* kScene = "ModesPhysicsLine";

class PhysicsLineTest : public ModesPhysicsFixture {
protected:
    void SetUp() override {
        ModesPhysicsFixture::SetUp();
        Open();
    }
    // Separate from SetUp so that a test can call it again after Restart, when mode still points
    // into the previous engine.
    void Open() {
        Load(kScene);
        mode = Get<rv::GModePhysicsLine>("Drawer");
    }
    // A stroke along world points, pressed `t` from now and moving at 30 samples a second for
    // `seconds`; the finger rests on the last point for a tenth of a second before it lifts.
    void Stroke(const std::vector<std::pair<float, float>>& points, double seconds, double t = 0.1) {
        Json steps = Json::array({{{"t", t}, {"down", World(points[0].first, points[0].second)}}});
        // At least two points are needed, and seconds must be 1/30 or more for a move to be sent.
        // A stroke of 0.4 s gives 12 samples.
        const int samples = static_cast<int>(seconds * 30.0);
        const int legs = static_cast<int>(points.size()) - 1;
        for (int i = 1; i <= samples; ++i) {
            const float along = static_cast<float>(i) / static_cast<float>(samples) * static_cast<float>(legs);
            // The last sample has along equal to legs, so the leg is held at legs - 1 and f
            // becomes 1, which lands on the end point; without the limit, points[leg + 1] would
            // lie past the end.
            const int leg = std::min(static_cast<int>(along), legs - 1);
            const float f = along - static_cast<float>(leg);
            const auto [x0, y0] = points[static_cast<std::size_t>(leg)];
            const auto [x1, y1] = points[static_cast<std::size_t>(leg) + 1];
            steps.push_back({{"t", t + seconds * i / samples}, {"move", World(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f)}});
        }
        const auto [xe, ye] = points.back();
        steps.push_back({{"t", t + seconds + 0.1}, {"up", World(xe, ye)}});
        Play(steps.dump());
    }
    // Searches the world rather than the mode's own list, so a line dropped from lines() but left
    // undestroyed would still be counted.
    std::vector<engine::Object*> LineObjects() {
        std::vector<engine::Object*> out;
        for (engine::Object* o : harness->engine().world().AllObjects(true))
            if (o->name() == "Line" && !o->IsDestroyed()) out.push_back(o);
        return out;
    }
    static std::vector<engine::BoxCollider2D*> Segments(engine::Object& line) {
        return line.GetComponentsInChildren<engine::BoxCollider2D>(true);
    }
    rv::GModePhysicsLine* mode = nullptr;
};

TEST_F(PhysicsLineTest, AStrokeIsCutAtThePostFallsAndLandsOnTheBox) {
    Begin(*mode);
    Stroke({{-2.0f, 2.0f}, {2.5f, 2.0f}}, 0.6);
    StepFor(0.4);
    EXPECT_TRUE(Find("Pencil")->activeInHierarchy()) << "the pencil follows the finger";
    Shot("PhysicsLine_drawing.png");
    // This stops at 0.7 s with the finger still down, since the stroke lifts at 0.1 + 0.6 + 0.1 =
    // 0.8 s; the line is finished and the pencil hidden because the post ended the stroke, not a
    // lift.
    StepFor(0.3);

    ASSERT_EQ(mode->lines().size(), 1u);
    engine::Object* line = mode->lines()[0].get();
    ASSERT_TRUE(line);
    auto* renderer = line->GetComponent<engine::LineRenderer>();
    const engine::Vector3 last = renderer->GetPosition(renderer->positionCount() - 1);
    EXPECT_LT(last.x, 1.3f) << "the stroke stops before the post";
    EXPECT_GT(last.x, 1.1f) << "at the segment that ran into it";
    EXPECT_TRUE(mode->holdingStopped());
    // One box spans two neighbouring points, so n points give n - 1 boxes.
    EXPECT_EQ(static_cast<int>(Segments(*line).size()), renderer->positionCount() - 1);
    for (engine::BoxCollider2D* box : Segments(*line)) {
        EXPECT_TRUE(box->enabled());
        EXPECT_FLOAT_EQ(box->size().y, rv::GModePhysicsLine::kFinishedThickness);
    }
    auto* body = line->GetComponent<engine::Rigidbody2D>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_EQ(body->collisionDetectionMode(), engine::CollisionDetectionMode2D::Continuous);
    EXPECT_GT(body->mass(), 0.0f);
    EXPECT_FALSE(Find("Pencil")->activeInHierarchy());
    // 3.2 units counted of the threshold 3: reported once, and drawing goes on.
    EXPECT_EQ(Keys(), (std::vector<std::string>{""}));
    EXPECT_TRUE(mode->enabled());
    EXPECT_NEAR(mode->drawLength(), rv::GModePhysicsLine::LineLength(*renderer), 1e-4f);

    StepFor(2.0);
    const auto* boxCollider = Get<engine::BoxCollider2D>("Box");
    bool touching = false;
    for (engine::BoxCollider2D* segment : Segments(*line)) touching = touching || segment->IsTouching(*boxCollider);
    EXPECT_TRUE(touching) << "the line lies on the box";
    // The line was drawn at y 2 and its body starts at the origin: resting on the box top (-3.5).
    EXPECT_NEAR(body->position().y, -5.5f, 0.1f);
    // remainder brings the angle into -180 to 180, so a body at 359 degrees reads as -1 and still
    // counts as flat.
    EXPECT_NEAR(std::remainder(body->rotation(), 360.0f), 0.0f, 2.0f) << "it lies flat";
    Shot("PhysicsLine_landed.png");

    // A second stroke after the report: drawn, not reported again.
    Stroke({{-2.0f, 0.0f}, {0.5f, 0.5f}}, 0.4);
    StepFor(0.7);
    EXPECT_EQ(mode->lines().size(), 2u);
    EXPECT_EQ(Keys(), (std::vector<std::string>{""}));
}

TEST_F(PhysicsLineTest, AStrokeAcrossAHangingLineStopsThereAndANewPressStartsAnew) {
    mode->m_IsLinePhysics = false;
    Begin(*mode);
    Stroke({{0.0f, -1.0f}, {0.0f, 3.0f}}, 0.4);
    StepFor(0.6);
    // The samples are 3 / 15 = 0.2 apart, so a stroke stopped by the line at x 0 should end within
    // 0.3 to its left.
    Stroke({{-2.0f, 1.0f}, {1.0f, 1.0f}}, 0.5);
    StepFor(0.7);
    ASSERT_EQ(mode->lines().size(), 2u);
    auto* crossing = mode->lines()[1]->GetComponent<engine::LineRenderer>();
    const float lastX = crossing->GetPosition(crossing->positionCount() - 1).x;
    EXPECT_LT(lastX, 0.0f);
    EXPECT_GT(lastX, -0.3f);
    // The first line hangs where it was drawn.
    EXPECT_EQ(mode->lines()[0]->GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Kinematic);
    EXPECT_NEAR(mode->lines()[0]->transform().position().y, 0.0f, 1e-5f);
    Stroke({{1.0f, -2.0f}, {2.5f, -2.0f}}, 0.3);
    StepFor(0.5);
    EXPECT_EQ(mode->lines().size(), 3u) << "a new press draws again";
}

TEST_F(PhysicsLineTest, TheLengthRuleCountsOnlyLinesLongerThanOneUnit) {
    mode->m_IsLinePhysics = false;
    mode->m_DrawLengthThreshold = 2.5f;
    Begin(*mode);
    // A tap draws nothing and leaves no object.
    Play(Json::array({{{"t", 0.1}, {"tap", World(-2.0f, 0.0f)}}}).dump());
    StepFor(0.4);
    EXPECT_TRUE(LineObjects().empty());
    EXPECT_TRUE(mode->lines().empty());
    // A line of 1 unit is kept but not counted.
    Stroke({{-2.5f, -1.0f}, {-1.5f, -1.0f}}, 0.3);
    StepFor(0.5);
    ASSERT_EQ(mode->lines().size(), 1u);
    EXPECT_FLOAT_EQ(mode->drawLength(), 0.0f);
    // Two of 1.5: the second crosses the threshold.
    Stroke({{-2.5f, 0.5f}, {-1.0f, 0.5f}}, 0.3);
    StepFor(0.5);
    EXPECT_NEAR(mode->drawLength(), 1.5f, 0.01f);
    EXPECT_TRUE(finishes.empty());
    // The total goes from 1.5, below the threshold of 2.5, to 3.0, so the report comes with this
    // line.
    Stroke({{-2.5f, 1.5f}, {-1.0f, 1.5f}}, 0.3);
    StepFor(0.5);
    EXPECT_NEAR(mode->drawLength(), 3.0f, 0.01f);
    EXPECT_EQ(Keys(), (std::vector<std::string>{""}));
}

TEST_F(PhysicsLineTest, TheOldestLineGoesBeyondTheMaximumAndTheCountStays) {
    mode->m_IsLinePhysics = false;
    mode->m_MaxLineCount = 2;
    mode->m_DrawLengthThreshold = 100.0f;
    Begin(*mode);
    for (int i = 0; i < 3; ++i) {
        const float y = -2.0f + static_cast<float>(i);
        Stroke({{-2.5f, y}, {-0.5f, y}}, 0.3);
        StepFor(0.5);
    }
    ASSERT_EQ(mode->lines().size(), 2u);
    EXPECT_EQ(LineObjects().size(), 2u) << "the first line is destroyed";
    // The strokes start at y -2, -1 and 0; with the one at -2 gone, the first kept line is at -1.
    // The length still holds 3 x 2 = 6, the destroyed line included.
    EXPECT_NEAR(mode->lines()[0]->GetComponent<engine::LineRenderer>()->GetPosition(0).y, -1.0f, 1e-4f);
    EXPECT_NEAR(mode->drawLength(), 6.0f, 0.01f);
}

TEST_F(PhysicsLineTest, APressOverTheInterfaceDrawsNothing) {
    Begin(*mode);
    Stroke({{-2.0f, 5.6f}, {2.0f, 5.6f}}, 0.4);
    StepFor(0.7);
    EXPECT_TRUE(LineObjects().empty());
    EXPECT_FALSE(Find("Pencil")->activeInHierarchy());
    // The same stroke below the bar draws.
    Stroke({{-2.0f, 4.0f}, {0.5f, 4.0f}}, 0.4);
    StepFor(0.7);
    // Counts the objects of both strokes: one means that the first, at y 5.6 and so on the bar
    // from 4.8 up, left nothing behind.
    EXPECT_EQ(LineObjects().size(), 1u);
}

TEST_F(PhysicsLineTest, HoldingStillKeepsThePencilWithItsWobbleOff) {
    Begin(*mode);
    Play(Json::array({{{"t", 0.1}, {"down", World(-1.0f, 0.0f)}},
                      {{"t", 0.2}, {"move", World(-0.5f, 0.0f)}},
                      {{"t", 0.5}, {"up", World(-0.5f, 0.0f)}}})
             .dump());
    // Stops at 0.3 s, between the move at 0.2 and the lift at 0.5, when the finger has been still
    // for 0.1 s.
    StepFor(0.3);
    const auto* wobble = Get<rv::TrignometricRotation>("Pencil");
    EXPECT_TRUE(Find("Pencil")->activeInHierarchy());
    EXPECT_FALSE(wobble->enabled()) << "still finger, no wobble";
    EXPECT_EQ(mode->strokePoints().size(), 2u) << "no point added while the finger stays";
    StepFor(0.4);
    EXPECT_EQ(mode->lines().size(), 1u);
}

TEST_F(PhysicsLineTest, SetUpHidesThePencilTintsTheMaterialAndHonoursTheMute) {
    EXPECT_FALSE(Find("Pencil")->activeInHierarchy()) << "hidden from the load on";
    EXPECT_EQ(mode->m_LineMaterial->GetColorOr("_Color", engine::Color::White()), mode->m_LineColor);
    EXPECT_TRUE(Get<engine::AudioSource>("Pencil")->enabled());

    Restart();
    // Set before Open, because the check follows the load with no step or Begin between, so the
    // mute has to be applied while the scene loads.
    engine::PlayerPrefs::SetInt(rv::GModePhysicsLine::kMuteKey, 1);
    Open();
    EXPECT_FALSE(Get<engine::AudioSource>("Pencil")->enabled()) << "the pencil is silent";
}

TEST(TrignometricRotationTest, SwingsAboutEachAxisFromItsStart) {
    rv::TrignometricRotation wobble;
    wobble.AngleLimit = {0.0f, 0.0f, 10.0f};
    wobble.RotationFrequency = {0.0f, 0.0f, 2.0f};
    EXPECT_NEAR(wobble.RotationAt(0.0f).z, 0.0f, 1e-5f);
    // The expected angles are those of limit x sin(frequency x time): 2 x pi/4 is pi/2, where the
    // sine is 1 and gives 10; 2 x 3pi/4 is 3pi/2, which gives -10. The frequency thus counts
    // radians, not whole turns.
    EXPECT_NEAR(wobble.RotationAt(0.25f * 3.14159265f).z, 10.0f, 1e-4f);
    EXPECT_NEAR(wobble.RotationAt(0.75f * 3.14159265f).z, -10.0f, 1e-4f);
}

}  // namespace
}  // namespace modes_physics_testing
