// Link point played with scripted strokes over the fixture's 3 x 3 grid: points "<column>-<row>", 1.5
// apart, the start point "0-0" at the top left.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ModesLinkFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Prefab.h"
#include "modes/GModeLinkPointController.h"
#include "modes/GModeLinkPointUnit.h"

namespace modes_link_testing {
namespace {

using rv::GModeLinkPointController;
using rv::GModeLinkPointUnit;

// The n-th jump of a stroke comes at 0.1 + 0.05 n seconds, so the nine jumps of the full path end
// at 0.55.
constexpr double kMoveGap = 0.05;  // seconds between the moves of a stroke

// Visits all nine points once, and each step goes to a direct or diagonal neighbour, so none is
// refused for passing over a point. Tests rely on its end: "1-0" is last, and the first eight stop
// at "0-1".
const Strings kFullPath = {"0-0", "1-1", "2-0", "2-1", "2-2", "1-2", "0-2", "0-1", "1-0"};

// A stroke comes in two halves, so that tests can look at the path while the finger is still down:
// Stroke() presses, moves and holds, and Release() lifts the finger. Release() uses the place
// Stroke() left in `last_`, so it must follow a Stroke(). Path() reads the controller's list and
// Lit() the sprites on the grid, and the two should agree.
class LinkPointTest : public ModesLinkFixture {
protected:
    // As the instance is asserted here, a missing controller stops the test before its body runs.
    void SetUp() override {
        ModesLinkFixture::SetUp();
        Load("LinkPoint");
        Step();
        controller = GModeLinkPointController::Instance();
        ASSERT_NE(controller, nullptr);
    }

    // Presses on `from`, moves a little inside it (the drag begins there), then jumps the pointer from
    // point to point, and holds. Returns the time of the last move.
    double Stroke(const std::string& from, const std::vector<Json>& moves) {
        // `from` must name a point of the scene, as the result is used unchecked.
        const engine::Vector3 p = Find(from)->transform().position();
        Json steps = Json::array(
            {Json{{"t", 0.05}, {"down", from}}, Json{{"t", 0.1}, {"move", WorldPoint(p.x + 0.2f, p.y)}}});
        double t = 0.1;
        // The time is advanced before it is used, so the first jump comes at 0.15, after the small
        // move at 0.1 that begins the drag. The pointer jumps straight to its target and does not
        // touch the points on the way.
        for (const Json& m : moves) steps.push_back({{"t", t += kMoveGap}, {"move", m}});
        Play(steps);
        StepSeconds(t + 0.05);
        // Remembers where the finger rests, so that Release() lifts it there and the release
        // brings no further move onto another point.
        last_ = moves.empty() ? Json(from) : moves.back();
        return t;
    }
    // Lifts the finger at 0.02 s and runs on to 0.1 s, so the effects of the release can be
    // checked on return.
    void Release() {
        Play(Json::array({Json{{"t", 0.02}, {"up", last_}}}));
        StepSeconds(0.1);
    }

    Strings Path() const {
        Strings out;
        // An empty entry becomes "?", which matches no point's name, so the comparison fails with
        // a readable list.
        for (const auto& u : controller->Path()) out.push_back(u ? u->gameObject().name() : "?");
        return out;
    }
    // The points that show the linked sprite, in grid order.
    Strings Lit() {
        Strings out;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // `i` is the row and `j` the column, while names put the column first.
                const std::string name = std::to_string(j) + "-" + std::to_string(i);
                auto* r = Get<engine::SpriteRenderer>(name);
                // The sprite must be set as well as equal, or a point with neither sprite would
                // count as lit.
                if (r && r->sprite && r->sprite == Get<GModeLinkPointUnit>(name)->spriteLink)
                    out.push_back(name);
            }
        return out;
    }
    // Brings a path, which is in stroke order, into the order Lit() gives: 0-0, 1-1, 2-0 becomes
    // 0-0, 2-0, 1-1. It compares the single characters at 2 and 0, so it works for one-digit rows
    // and columns.
    static Strings Sorted(Strings s) {
        std::sort(s.begin(), s.end(), [](const std::string& a, const std::string& b) {
            return std::pair(a[2], a[0]) < std::pair(b[2], b[0]);  // by row, then column
        });
        return s;
    }

    GModeLinkPointController* controller = nullptr;
    Json last_;
};

// `held` is the path before the release. What remains after it follows from `ends`: the whole path
// if the mode ended, otherwise the start point alone.
struct StrokeCase {
    const char* what;
    std::string from;
    std::vector<Json> moves;
    Strings held;  // the path while the finger is still down
    bool ends;
    friend void PrintTo(const StrokeCase& c, std::ostream* os) { *os << c.what; }
};

class LinkPointStrokes : public LinkPointTest, public ::testing::WithParamInterface<StrokeCase> {};

// The first group of checks runs with the finger still down. It shows that the mode ends on
// reaching the last point and does not wait for the release.
TEST_P(LinkPointStrokes, OneStrokeFromTheStartPoint) {
    const StrokeCase& c = GetParam();
    Begin(controller);
    Stroke(c.from, c.moves);

    EXPECT_EQ(Path(), c.held);
    EXPECT_EQ(Lit(), Sorted(c.held));
    EXPECT_EQ(keys, c.ends ? Strings{""} : Strings{});
    EXPECT_EQ(controller->IsFinish(), c.ends);

    Release();
    const Strings after = c.ends ? c.held : Strings{"0-0"};
    EXPECT_EQ(Path(), after) << "a release before the end cuts the path back to the start point";
    EXPECT_EQ(Lit(), Sorted(after));
    EXPECT_EQ(ModeEnds(), c.ends ? Strings{"GModeLinkPointController LinkPoint "} : Strings{});
    EXPECT_FALSE(controller->IsBeginLink());
}

// Grid points as the pointer's jumps.
std::vector<Json> Points(const Strings& names) {
    return {names.begin(), names.end()};
}
// `n` must not exceed the size of `s`. 9 gives the whole of kFullPath, and 8 leaves out its last
// point.
Strings Prefix(const Strings& s, std::size_t n) {
    return {s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n)};
}
// A point reacts when the pointer enters it, so a row that enters the same point twice in a row
// has to leave it in between. These places lie halfway between two centres.
const Json kGapRight = WorldPoint(-0.75f, 1.5f);  // between 0-0 and 1-0
const Json kGapMid = WorldPoint(0.75f, 1.5f);     // between 1-0 and 2-0

// In the refusal row 2-0 would pass over 1-0, and 0-2 over 0-1, so neither is added; after 1-0 the
// same 2-0 is a neighbour and is taken. In the row about the start point, entering 1-0 again
// removes it, but entering 0-0 twice leaves 0-0 in place, and 0-1 then joins it. Going back to 1-0
// after 2-0 changes nothing, since just the last point can be taken off.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkPointStrokes,
    ::testing::Values(
        StrokeCase{"a path through every point, diagonals included, ends the mode", "0-0",
                   Points(Prefix(kFullPath, 9)), kFullPath, true},
        StrokeCase{"released one point short", "0-0", Points(Prefix(kFullPath, 8)), Prefix(kFullPath, 8),
                   false},
        StrokeCase{"a step over a point is refused; the points between come first",
                   "0-0",
                   Points({"2-0", "0-2", "1-0", "2-0"}),
                   {"0-0", "1-0", "2-0"},
                   false},
        StrokeCase{"a diagonal step over a point is refused",
                   "0-0",
                   Points({"2-2", "1-1", "2-2"}),
                   {"0-0", "1-1", "2-2"},
                   false},
        StrokeCase{"re-entering the point last added takes it off",
                   "0-0",
                   {Json("1-0"), kGapMid, Json("1-0")},
                   {"0-0"},
                   false},
        StrokeCase{"the start point is never taken off",
                   "0-0",
                   {Json("1-0"), kGapMid, Json("1-0"), Json("0-0"), kGapRight, Json("0-0"), Json("0-1")},
                   {"0-0", "0-1"},
                   false},
        StrokeCase{"going back onto an earlier point adds nothing",
                   "0-0",
                   Points({"1-0", "2-0", "1-0", "1-1"}),
                   {"0-0", "1-0", "2-0", "1-1"},
                   false},
        StrokeCase{"a drag from another point draws nothing", "1-1", Points({"1-0", "2-0"}), {"0-0"}, false}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

// Two lines are involved: one runs through the centres of the linked points, the other from the
// last linked point to the pointer.
TEST_F(LinkPointTest, TheLinesShowThePathAndThePointer) {
    Begin(controller);
    Stroke("0-0", Points({"1-0", "1-1"}));
    engine::LineRenderer* path = Line("Line - LinkLink");
    engine::LineRenderer* pointer = Line("Line - LinkMouse");
    ASSERT_NE(path, nullptr);
    ASSERT_NE(pointer, nullptr);
    EXPECT_TRUE(path->enabled());
    EXPECT_TRUE(pointer->enabled());
    // The outer brackets protect the commas in the braces from the macro.
    EXPECT_EQ(path->positions, (std::vector<engine::Vector3>{{-1.5f, 1.5f, 0}, {0, 1.5f, 0}, {0, 0, 0}}));
    ASSERT_EQ(pointer->positionCount(), 2);
    EXPECT_EQ(pointer->GetPosition(0), (engine::Vector3{0, 0, 0}));
    EXPECT_NEAR(pointer->GetPosition(1).x, 0.0f, 1e-3f) << "the pointer is over 1-1";

    // Moving on within the point only moves the pointer line.
    Play(Json::array({Json{{"t", 0.02}, {"move", WorldPoint(0.3f, -0.2f)}}}));
    StepSeconds(0.05);
    // The pointer is still inside 1-1, so no point was added or taken off.
    EXPECT_EQ(path->positionCount(), 3);
    EXPECT_NEAR(pointer->GetPosition(1).x, 0.3f, 1e-3f);
    EXPECT_NEAR(pointer->GetPosition(1).y, -0.2f, 1e-3f);
    EXPECT_EQ(pointer->GetPosition(1).z, 0.0f);

    // What every line is made with.
    for (engine::LineRenderer* l : {path, pointer}) {
        EXPECT_TRUE(l->useWorldSpace);
        EXPECT_FLOAT_EQ(l->widthMultiplier, 0.1f);
        EXPECT_FLOAT_EQ(l->startWidth, 1.5f);
        EXPECT_FLOAT_EQ(l->endWidth, 1.5f);
        EXPECT_EQ(l->startColor, (engine::Color{0.5f, 0.25f, 0, 1}));
        EXPECT_EQ(l->endColor, l->startColor);
        EXPECT_EQ(l->numCornerVertices, 20);
        EXPECT_EQ(l->numCapVertices, 20);
        EXPECT_EQ(l->sortingOrder, 12);
        EXPECT_EQ(l->material, controller->lineMaterial);
    }

    // A release hides both; the next stroke shows them again.
    last_ = WorldPoint(0.3f, -0.2f);
    // The last move was played without Stroke(), so `last_` had to be set by hand for the finger
    // to lift where the pointer really is.
    Release();
    EXPECT_FALSE(path->enabled());
    EXPECT_FALSE(pointer->enabled());
    Stroke("0-0", Points({"0-1"}));
    EXPECT_TRUE(path->enabled());
    EXPECT_TRUE(pointer->enabled());
    // Two points and not more: the release cut the old path back to 0-0, and the new stroke added
    // 0-1.
    EXPECT_EQ(path->positions, (std::vector<engine::Vector3>{{-1.5f, 1.5f, 0}, {-1.5f, 0, 0}}));
}

// Both settings run in one test, each on a newly loaded scene. `keys` keeps collecting across the
// two passes, which the last check relies on.
TEST_F(LinkPointTest, AtTheEndThePathLineStaysUnlessHidden) {
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "isEndHideLine" : "lines kept");
        Load("LinkPoint");
        Step();
        // Fetched again after each load, because the earlier pointer belongs to the scene that was
        // replaced.
        controller = GModeLinkPointController::Instance();
        controller->isEndHideLine = hide;
        Begin(controller);
        Stroke("0-0", Points(kFullPath));
        engine::LineRenderer* path = Line("Line - LinkLink");
        engine::LineRenderer* pointer = Line("Line - LinkMouse");
        ASSERT_NE(path, nullptr);
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(path->enabled(), !hide);
        EXPECT_FALSE(pointer->enabled());
        // Hiding the line does not clear it: the nine points are there in both passes.
        EXPECT_EQ(path->positionCount(), 9);
        EXPECT_EQ(path->GetPosition(8), (engine::Vector3{0, 1.5f, 0})) << "ends at 1-0";

        // The finished path takes no further strokes.
        Release();
        Stroke("0-0", Points({"1-1"}));
        EXPECT_EQ(path->enabled(), !hide);
        EXPECT_FALSE(pointer->enabled());
        EXPECT_EQ(Path().size(), 9u);
        // Lifts the finger so that the next pass does not start with it still down.
        Release();
    }
    // One end for each pass; the extra strokes after the end added none.
    EXPECT_EQ(keys, (Strings{"", ""}));
}

// The start point is already on the path, so the full stroke adds eight points, not nine: seven
// vibrations of strength 1 and a final one of strength 2.
TEST_F(LinkPointTest, EveryPointAddedVibratesTheLastOneHarder) {
    EXPECT_EQ(Vibrations(), std::vector<int>{1}) << "the start point joins the path when it starts";
    Begin(controller);
    Stroke("0-0", {Json("1-0"), kGapMid, Json("1-0")});
    EXPECT_EQ(Vibrations(), (std::vector<int>{1, 1})) << "taking a point off does not vibrate";
    Release();
    // Drops the calls recorded so far, so that the list below holds the full stroke alone.
    shell->ClearCalls();
    Stroke("0-0", Points(kFullPath));
    EXPECT_EQ(Vibrations(), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2}));
}

// The same stroke is played before and after Begin, so its success the second time shows that the
// gesture itself is sound. The release between them ends the first press before the next begins.
TEST_F(LinkPointTest, PointsTakeNoStrokeBeforeBegin) {
    Stroke("0-0", Points({"1-0", "2-0"}));
    EXPECT_EQ(Path(), Strings{"0-0"});
    EXPECT_EQ(Line("Line - LinkLink"), nullptr);
    Release();
    EXPECT_FALSE(controller->enabled());
    Begin(controller);
    Stroke("0-0", Points({"1-0", "2-0"}));
    EXPECT_EQ(Path(), (Strings{"0-0", "1-0", "2-0"}));
    Release();
}

// The authoring tool that lays out a level's grid.
struct GridCase {
    // `snap` is the gap between neighbouring cells, not the distance between their centres.
    int columns, rows;
    float snap;
    std::vector<std::pair<std::string, engine::Vector3>> cells;  // some points and where they lie
    friend void PrintTo(const GridCase& c, std::ostream* os) {
        *os << c.columns << " x " << c.rows << ", gap " << c.snap;
    }
};

class LinkPointGrid : public LinkPointTest, public ::testing::WithParamInterface<GridCase> {};

// Runs the tool on the loaded scene, without beginning the mode, and checks the new children in
// order, then the positions of a few.
TEST_P(LinkPointGrid, LaysOutTheGridFromTheTemplate) {
    const GridCase& c = GetParam();
    controller->gridSize = {c.columns, c.rows};
    controller->gridSnap = c.snap;
    ASSERT_TRUE(controller->CallMethod("Grid")) << "tools call it by name";

    // Asserted before the children are indexed below. Old points left in place would show up here:
    // a 3 x 3 grid would have 18 children instead of 9.
    ASSERT_EQ(controller->transform().childCount(), c.columns * c.rows) << "the old points are gone";
    const auto& children = controller->transform().children();
    for (int i = 0; i < c.rows; ++i)
        for (int j = 0; j < c.columns; ++j) {
            // Children are laid row by row: in the 4 x 2 grid, 3-1 is child 1 * 4 + 3 = 7.
            engine::Object& cell = children[static_cast<std::size_t>(i * c.columns + j)]->gameObject();
            EXPECT_EQ(cell.name(), std::to_string(j) + "-" + std::to_string(i));
            EXPECT_TRUE(cell.activeSelf());
            auto* unit = cell.GetComponent<GModeLinkPointUnit>();
            auto* renderer = cell.GetComponent<engine::SpriteRenderer>();
            ASSERT_TRUE(unit && renderer);
            EXPECT_EQ(unit->coord.x, j);
            EXPECT_EQ(unit->coord.y, i);
            // Just the top left point is the start, and it already shows the linked sprite.
            const bool first = i == 0 && j == 0;
            EXPECT_EQ(unit->isStart, first) << cell.name();
            EXPECT_EQ(renderer->sprite, first ? unit->spriteLink : unit->spriteDefault) << cell.name();
            // The first keeps the template's tint; every other point is white.
            EXPECT_EQ(renderer->color, first ? engine::Color(0.8f, 0.8f, 0.8f, 1) : engine::Color::White());
        }
    for (const auto& [name, at] : c.cells) {
        const engine::Transform* cell = controller->transform().Find(name);
        ASSERT_NE(cell, nullptr) << name;
        // Local to the controller, so the expected positions hold wherever the controller stands.
        const engine::Vector3 p = cell->localPosition();
        EXPECT_NEAR(p.x, at.x, 1e-5f) << name;
        EXPECT_NEAR(p.y, at.y, 1e-5f) << name;
        EXPECT_EQ(p.z, 0.0f);
    }
}

// Centres lie 1 + gap apart and the grid is centred on the controller. For 4 x 2 with gap 0.25 the
// distance is 1.25, so the first column is at -1.5 * 1.25 = -1.875 and the top row at 0.5 * 1.25 =
// 0.625. A single cell sits at the centre whatever the gap, and a gap of 0 still leaves a distance
// of 1.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LinkPointGrid,
    ::testing::Values(
        // The fixture's own grid, as it was laid out by hand.
        GridCase{3, 3, 0.5f, {{"0-0", {-1.5f, 1.5f, 0}}, {"1-1", {0, 0, 0}}, {"2-2", {1.5f, -1.5f, 0}}}},
        GridCase{
            4,
            2,
            0.25f,
            {{"0-0", {-1.875f, 0.625f, 0}}, {"1-0", {-0.625f, 0.625f, 0}}, {"3-1", {1.875f, -0.625f, 0}}}},
        GridCase{1, 1, 3.0f, {{"0-0", {0, 0, 0}}}},
        GridCase{2, 3, 0.0f, {{"0-0", {-0.5f, 1, 0}}, {"1-2", {0.5f, -1, 0}}}}));

// The template has to be checked before the old points are removed, otherwise the nine children
// would be lost.
TEST_F(LinkPointTest, GridWithoutATemplateKeepsTheGrid) {
    controller->gridTemplate.reset();
    controller->Grid();
    EXPECT_EQ(controller->transform().childCount(), 9);
    EXPECT_EQ(log.Count(engine::LogType::Error, "no gridTemplate"), 1);
    // The error was expected and has been counted, so it is dropped from the log.
    log.Clear();
}

}  // namespace
}  // namespace modes_link_testing
