// Line link played with scripted drags between the units of the fixture scene: three A units on the
// left (tag "GroupA"), three B units on the right (tag "GroupB").
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ModesLinkFixture.h"
#include "dialogue/DialogueTreeController.h"
#include "engine/render/Material.h"
#include "modes/GModeLinkLineController.h"
#include "modes/GModeLinkLineUnit.h"

namespace modes_link_testing {
namespace {

using rv::GModeLinkLineController;
using rv::GModeLinkLineUnit;

// Has to stay longer than the 0.3 s that one drag lasts. The drag that begins at 0.05 ends at
// 0.35, so the finger is up for 0.2 s before the next one begins at 0.55.
constexpr float kDragGap = 0.5f;  // seconds from one drag to the next

// Drags() plays the gestures and waits them out. The tests then read the outcome from two sides:
// Partner() asks the units whom they are linked to, and ShownLines() asks the line objects what is
// drawn. Both are needed, because a broken link must also take its line off the screen.
class LinkLineTest : public ModesLinkFixture {
protected:
    // The instance is fetched after the scene has been loaded and stepped once. A fatal failure
    // here makes gtest skip the test body, so the tests use `controller` without checking it
    // again.
    void SetUp() override {
        ModesLinkFixture::SetUp();
        Load("LinkLine");
        Step();
        controller = GModeLinkLineController::Instance();
        ASSERT_NE(controller, nullptr);
    }

    // Drags from one object to another object (or a world point), one after the other, then waits for
    // the last to end.
    void Drags(const std::vector<std::pair<Json, Json>>& drags) {
        Json steps = Json::array();
        for (std::size_t i = 0; i < drags.size(); ++i)
            steps.push_back({{"t", 0.05 + kDragGap * static_cast<double>(i)},
                             {"drag", drags[i].first},
                             {"to", drags[i].second},
                             {"seconds", 0.3}});
        Play(steps);
        // Covers all the gaps plus 0.2 s. Three drags take 1.7 s, while the last one lets go at
        // 1.35 s, so callers can check the result at once.
        StepSeconds(kDragGap * static_cast<double>(drags.size()) + 0.2);
    }

    // The partner's name, or "" when unlinked.
    std::string Partner(const std::string& unit) {
        // A name without such a unit also gives "", so a row that expects an unlinked unit must
        // spell its name correctly.
        auto* u = Get<GModeLinkLineUnit>(unit);
        GModeLinkLineUnit* target = u ? u->LinkTarget() : nullptr;
        return target ? target->gameObject().name() : "";
    }
    // Names of the line objects that are shown.
    Strings ShownLines() {
        // The order is fixed, GroupA 1 to 3 and then GroupB 1 to 3, whatever the order of the
        // drags. Expected lists must be written in that order. A line is named after the unit its
        // drag began from, and one that has not been made yet counts as not shown.
        Strings out;
        for (const char* g : {"GroupA", "GroupB"})
            for (int i = 1; i <= 3; ++i) {
                const std::string name = std::string("Line - ") + g + "-" + std::to_string(i);
                if (engine::LineRenderer* l = Line(name); l && l->enabled()) out.push_back(name);
            }
        return out;
    }

    GModeLinkLineController* controller = nullptr;
};

// One row of the matching table. The test looks at just the units named in `links`, so a row may
// leave out those that don't matter to it. `keys` is empty when the matching stays incomplete, and
// otherwise holds the one key of the finished mode.
struct MatchCase {
    const char* what;
    std::vector<std::pair<Json, Json>> drags;
    Strings keys;                              // what the finish callback got
    std::map<std::string, std::string> links;  // every unit's partner ("" unlinked)
    Strings shownLines;
    int vibrations;  // one a link made
    // gtest finds this by argument lookup and prints `what` when a row fails. The test names
    // themselves are plain numbers.
    friend void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.what; }
};

class LinkLineMatches : public LinkLineTest, public ::testing::WithParamInterface<MatchCase> {};

// Plays a row's drags in a mode that has begun and compares the callback, the links, the lines,
// the vibrations and the trace, so that a change to one of them cannot slip by the others.
TEST_P(LinkLineMatches, DrawnLinesSettleTheMatching) {
    const MatchCase& c = GetParam();
    Begin(controller);
    Drags(c.drags);

    EXPECT_EQ(keys, c.keys);
    for (const auto& [unit, partner] : c.links) EXPECT_EQ(Partner(unit), partner) << unit;
    EXPECT_EQ(ShownLines(), c.shownLines);
    // Round brackets make this a count and a value: 3 gives {1, 1, 1}. It therefore checks the
    // strength of the vibrations as well as their number.
    EXPECT_EQ(Vibrations(), std::vector<int>(static_cast<std::size_t>(c.vibrations), 1));
    const Strings ends =
        c.keys.empty() ? Strings{} : Strings{"GModeLinkLineController LinkLine " + c.keys[0]};
    EXPECT_EQ(ModeEnds(), ends);
    EXPECT_EQ(controller->IsStart, c.keys.empty()) << "linking stops once the matching is complete";
}

// A Json value, so that it can stand in a drag pair where a unit's name would.
const Json kEmpty = WorldPoint(0, -5);

// The key lists the places of the partners of A1, A2 and A3 in that order, whichever side drew the
// line. With A3-B2, B1-A2 and A1-B3 it is 3#1#2. In the relinking row A1 leaves B1 for B3, which
// frees B1 for A3. That makes four links and four vibrations, but the key is 3#2#1. The generated
// names hold just letters and digits, as gtest requires, and a row put in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkLineMatches,
    ::testing::Values(
        MatchCase{"A units joined to B2, B1, B3 give 2#1#3",
                  {{"A1", "B2"}, {"A2", "B1"}, {"A3", "B3"}},
                  {"2#1#3"},
                  {{"A1", "B2"}, {"A2", "B1"}, {"A3", "B3"}, {"B1", "A2"}, {"B2", "A1"}, {"B3", "A3"}},
                  {"Line - GroupA-1", "Line - GroupA-2", "Line - GroupA-3"},
                  3},
        MatchCase{"links drawn from B to A count the same",
                  {{"B2", "A1"}, {"B1", "A2"}, {"B3", "A3"}},
                  {"2#1#3"},
                  {{"A1", "B2"}, {"A2", "B1"}, {"A3", "B3"}},
                  {"Line - GroupB-1", "Line - GroupB-2", "Line - GroupB-3"},
                  3},
        MatchCase{"directions mixed, in any order",
                  {{"A3", "B2"}, {"B1", "A2"}, {"A1", "B3"}},
                  {"3#1#2"},
                  {{"A1", "B3"}, {"A2", "B1"}, {"A3", "B2"}},
                  {"Line - GroupA-1", "Line - GroupA-3", "Line - GroupB-1"},
                  3},
        MatchCase{"linking a unit linked elsewhere breaks its old link and hides that line",
                  {{"A2", "B2"}, {"A1", "B2"}},
                  {},
                  {{"A1", "B2"}, {"A2", ""}, {"B2", "A1"}},
                  {"Line - GroupA-1"},
                  2},
        MatchCase{"the old link breaks when it was drawn from the other side",
                  {{"B2", "A2"}, {"A1", "B2"}},
                  {},
                  {{"A1", "B2"}, {"A2", ""}, {"B2", "A1"}},
                  {"Line - GroupA-1"},
                  2},
        MatchCase{"a drop on the same group links nothing and hides the line",
                  {{"A1", "A2"}},
                  {},
                  {{"A1", ""}, {"A2", ""}},
                  {},
                  0},
        MatchCase{"a drop on empty space links nothing and hides the line",
                  {{"A1", kEmpty}},
                  {},
                  {{"A1", ""}},
                  {},
                  0},
        MatchCase{"a new drag from a linked unit undoes its link",
                  {{"A1", "B1"}, {"A1", kEmpty}},
                  {},
                  {{"A1", ""}, {"B1", ""}},
                  {},
                  1},
        MatchCase{"a new drag from the partner undoes the link and the other line",
                  {{"A1", "B1"}, {"B1", "A2"}},
                  {},
                  {{"A1", ""}, {"A2", "B1"}, {"B1", "A2"}},
                  {"Line - GroupB-1"},
                  2},
        MatchCase{"a relinked unit is judged by its last link",
                  {{"A1", "B1"}, {"A2", "B2"}, {"A1", "B3"}, {"A3", "B1"}},
                  {"3#2#1"},
                  {{"A1", "B3"}, {"A2", "B2"}, {"A3", "B1"}},
                  {"Line - GroupA-1", "Line - GroupA-2", "Line - GroupA-3"},
                  4},
        MatchCase{"the key is judged once: drags after it change nothing",
                  {{"A1", "B1"}, {"A2", "B2"}, {"A3", "B3"}, {"A1", "B2"}},
                  {"1#2#3"},
                  {{"A1", "B1"}, {"A2", "B2"}, {"A3", "B3"}},
                  {"Line - GroupA-1", "Line - GroupA-2", "Line - GroupA-3"},
                  3}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

// Split in two by time. The first 0.3 s stop between the move at 0.2 and the one at 0.4, with the
// finger down over empty space. The next 0.4 s run past the release at 0.5.
TEST_F(LinkLineTest, TheLineFollowsThePointerAndEndsOnThePartner) {
    Begin(controller);
    const float b2y = Find("B2")->transform().position().y;
    Play(Json::array({Json{{"t", 0.05}, {"down", "A1"}}, Json{{"t", 0.1}, {"move", WorldPoint(-1.5f, 1.5f)}},
                      Json{{"t", 0.2}, {"move", WorldPoint(0.5f, -0.5f)}}, Json{{"t", 0.4}, {"move", "B2"}},
                      Json{{"t", 0.5}, {"up", "B2"}}}));
    StepSeconds(0.3);

    engine::LineRenderer* line = Line("Line - GroupA-1");
    ASSERT_NE(line, nullptr) << "made on the first drag";
    EXPECT_TRUE(line->enabled());
    // Asserted, because the reads of points 0 and 1 below need both to exist.
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(0), Find("A1")->transform().position());
    EXPECT_NEAR(line->GetPosition(1).x, 0.5f, 1e-3f) << "the second point is the pointer's world point";
    EXPECT_NEAR(line->GetPosition(1).y, -0.5f, 1e-3f);
    EXPECT_EQ(line->GetPosition(1).z, 0.0f);
    EXPECT_EQ(Partner("A1"), "") << "nothing is linked while dragging";

    StepSeconds(0.4);
    EXPECT_EQ(Partner("A1"), "B2");
    EXPECT_TRUE(line->enabled());
    // The end has left the pointer and lies on B2's own position.
    EXPECT_NEAR(line->GetPosition(1).x, 2.0f, 1e-5f);
    EXPECT_NEAR(line->GetPosition(1).y, b2y, 1e-5f);

    // What the controller gives every line.
    EXPECT_FALSE(line->useWorldSpace);
    // The points are local to the line's object, so they match world positions because that object
    // sits at the origin.
    EXPECT_EQ(line->transform().position(), engine::Vector3::Zero());
    EXPECT_FLOAT_EQ(line->startWidth, 0.15f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.15f);
    // The outer brackets keep the preprocessor from splitting the macro's arguments at the commas
    // inside the braces.
    EXPECT_EQ(line->startColor, (engine::Color{0.3f, 0.15f, 0.05f, 1}));
    EXPECT_EQ(line->endColor, line->startColor);
    // Checked first, since two empty materials would also compare equal below.
    ASSERT_TRUE(line->material);
    EXPECT_EQ(line->material, controller->LineMaterial) << "one shared material";

    // A second drag from A1 reuses its line.
    Play(Json::array({Json{{"t", 0.05}, {"drag", "A1"}, {"to", "B3"}, {"seconds", 0.3}}}));
    StepSeconds(0.5);
    EXPECT_EQ(Partner("A1"), "B3");
    // The new link must also clear the old partner's side.
    EXPECT_EQ(Partner("B2"), "");
    EXPECT_EQ(Line("Line - GroupA-1"), line);
    // Finding the same line again does not rule out a second object of that name, so the objects
    // in the world are counted too.
    int lines = 0;
    for (engine::Object* o : harness->engine().world().AllObjects(true))
        lines += o->name() == "Line - GroupA-1";
    EXPECT_EQ(lines, 1);
}

// The same drag is played before and after Begin. That it links the second time shows the first
// was held back by the mode and did not simply miss the units.
TEST_F(LinkLineTest, NothingLinksBeforeBegin) {
    Drags({{"A1", "B1"}});
    EXPECT_EQ(Partner("A1"), "");
    EXPECT_EQ(Line("Line - GroupA-1"), nullptr) << "no line is even made";
    EXPECT_TRUE(Vibrations().empty());

    Begin(controller);
    Drags({{"A1", "B1"}});
    EXPECT_EQ(Partner("A1"), "B1");
}

// Places count from 1 within a group, and the finish key is built from them: A1 joined to B2 puts
// a 2 first, as in 2#1#3.
TEST_F(LinkLineTest, UnitsKnowTheirPlaceInTheirGroup) {
    for (const auto& [unit, index] : std::vector<std::pair<std::string, int>>{
             {"A1", 1}, {"A2", 2}, {"A3", 3}, {"B1", 1}, {"B2", 2}, {"B3", 3}})
        EXPECT_EQ(Get<GModeLinkLineUnit>(unit)->KeyIndex(), index) << unit;
}

// `output` is the index of the branch the dialogue node must take for `key`.
struct GraphCase {
    std::vector<std::pair<Json, Json>> drags;
    std::string key;
    int output;
    friend void PrintTo(const GraphCase& c, std::ostream* os) { *os << c.key; }
};

class LinkLineGraph : public LinkLineTest, public ::testing::WithParamInterface<GraphCase> {};

// The mode is started by the dialogue tree here, not by the fixture's Begin(), so the end is read
// from the trace. The path is: tree starts, its node begins the mode, the drags complete the
// matching, and the node continues on the output chosen by the key.
TEST_P(LinkLineGraph, TheLevelGraphBranchesOnTheMatching) {
    const GraphCase& c = GetParam();
    auto* tree = Get<dialogue::DialogueTreeController>("Tree");
    ASSERT_NE(tree, nullptr);
    tree->StartDialogue();
    Step();
    EXPECT_TRUE(controller->IsStart) << "the mode node began the mode";
    Drags(c.drags);

    auto begins = harness->TraceEvents("mode_begin");
    // Asserted so that reading entry 0 is valid, and so that a mode begun twice fails.
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0]["mode"], "GModeLinkLineController");
    EXPECT_EQ(begins[0]["object"], "LinkLine");
    EXPECT_EQ(ModeEnds(), Strings{"GModeLinkLineController LinkLine " + c.key});
    auto continues = harness->TraceEvents("dialogue_continue");
    ASSERT_EQ(continues.size(), 1u);
    EXPECT_EQ(continues[0]["node"], "match");
    EXPECT_EQ(continues[0]["output"], c.output);
}

// The second row draws one link from B to A, so the branch is shown to depend on the matching and
// not on the direction of the drag.
INSTANTIATE_TEST_SUITE_P(Keys, LinkLineGraph,
                         ::testing::Values(GraphCase{{{"A1", "B2"}, {"A2", "B1"}, {"A3", "B3"}}, "2#1#3", 0},
                                           GraphCase{
                                               {{"A1", "B1"}, {"B2", "A2"}, {"A3", "B3"}}, "1#2#3", 1}));

}  // namespace
}  // namespace modes_link_testing
