/*
 * Tests the random picks: ranges with both ends included, the weighted order, the weighted pool
 * and the seeding of GameRandom. Where an exact result is expected, a scoped source replaces the
 * generator for the length of a block, so the draws are known and the requested ranges can be
 * checked too. Tests without a script run the real generator and check bounds, coverage or rough
 * proportions. The weighted order makes one draw per award and sorts by score, while the pool
 * makes a single draw over entries repeated by weight.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/GameRandom.h"
#include "core/MinMax.h"
#include "core/MinMaxInt.h"
#include "core/TUtility.h"
#include "support/LogCapture.h"

namespace rv {
namespace {

// TUtility is handed a type that is local to this file, so it can find the weight only through a
// member called Weight; renaming it breaks the build.
struct Award {
    std::string name;
    int Weight = 0;
};

// Hands out scripted draws and remembers the range each was asked from.
class ScriptedDraws {
public:
    // The source captures `this`, so the object has to stay where it was built for as long as the
    // guard is in place.
    explicit ScriptedDraws(std::vector<std::int64_t> draws)
        : draws_(draws.begin(), draws.end()), guard_([this](std::int64_t lo, std::int64_t hi) {
              asked.emplace_back(lo, hi);
              EXPECT_FALSE(draws_.empty()) << "more draws than scripted";
              // front() on an empty deque is undefined, and the expectation above does not stop
              // the test. The low end is returned because it lies within the requested range.
              if (draws_.empty()) return lo;
              std::int64_t d = draws_.front();
              draws_.pop_front();
              // Catches a mistake in the script itself: a value the real generator could not have
              // given for this range.
              EXPECT_TRUE(d >= lo && d <= hi) << d << " outside " << lo << ".." << hi;
              return d;
          }) {}
    std::vector<std::pair<std::int64_t, std::int64_t>> asked;

private:
    std::deque<std::int64_t> draws_;
    // Declared last, so the source is installed once the queue and the record exist and is removed
    // before they are destroyed.
    GameRandom::ScopedSource guard_;
};

std::vector<std::string> Names(const std::vector<const Award*>& awards) {
    std::vector<std::string> out;
    for (const Award* a : awards) out.push_back(a->name);
    return out;
}

TEST(MinMaxTest, BothEndsCanComeUp) {
    {
        // Whatever range GetRandom asks for, the top of it must map onto the upper bound; the
        // second block does the same for the lower bound.
        GameRandom::ScopedSource top([](std::int64_t, std::int64_t hi) { return hi; });
        EXPECT_EQ((MinMaxInt{2, 4}.GetRandom()), 4);
        EXPECT_EQ((MinMax{1.5f, 2.5f}.GetRandom()), 2.5f);
    }
    {
        GameRandom::ScopedSource bottom([](std::int64_t lo, std::int64_t) { return lo; });
        EXPECT_EQ((MinMaxInt{2, 4}.GetRandom()), 2);
        EXPECT_EQ((MinMax{1.5f, 2.5f}.GetRandom()), 1.5f);
    }
}

TEST(MinMaxTest, UnscriptedPicksStayInTheRangeAndReachEveryValue) {
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        const int v = MinMaxInt{2, 4}.GetRandom();
        ASSERT_TRUE(v >= 2 && v <= 4) << v;
        seen.insert(v);
        const float f = MinMax{-1.0f, 1.0f}.GetRandom();
        ASSERT_TRUE(f >= -1.0f && f <= 1.0f) << f;
    }
    // With equal chances, 300 picks miss a given one of the three values with a probability of
    // (2/3)^300, less than 10^-52, so a failure here points to the range and not to bad luck.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    EXPECT_EQ((MinMaxInt{5, 5}.GetRandom()), 5);
}

TEST(WeightedOrderTest, WeightsZeroAndNine) {
    const std::vector<Award> awards = {{"light", 0}, {"heavy", 9}};
    struct Case {
        std::vector<std::int64_t> draws;
        std::vector<std::string> expected;
    };
    // The score is the draw times the weight plus one, highest first. The added one lets an award
    // of weight 0 win: 9 * 1 = 9 beats 0 * 10 = 0. With equal draws the weight decides: 5 * 1 = 5
    // loses to 5 * 10 = 50.
    const std::vector<Case> cases = {
        {{9, 0}, {"light", "heavy"}},  // 9 * 1 against 0 * 10
        {{9, 1}, {"heavy", "light"}},  // 9 against 10
        {{0, 0}, {"light", "heavy"}},  // equal scores keep their order
        {{5, 5}, {"heavy", "light"}},
    };
    for (const Case& c : cases) {
        ScriptedDraws draws(c.draws);
        EXPECT_EQ(Names(TUtility::GetSortAwardByWeight(awards)), c.expected);
        // total = 1 + 0 + 9: each award draws from 0 to 9, in array order.
        EXPECT_EQ(draws.asked, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 9}, {0, 9}}));
    }
}

TEST(WeightedOrderTest, ThePicksReadTheSameOrder) {
    const std::vector<Award> awards = {{"a", 1}, {"b", 2}, {"c", 3}};  // total 7
    {
        ScriptedDraws draws({1, 1, 1});  // scores 2, 3, 4
        // The index refers to the array as passed in, not to the sorted order: "c" has the best
        // score, 1 * 4, and sits at position 2.
        EXPECT_EQ(TUtility::GetAwardIndexByWeight(awards), 2);
    }
    {
        ScriptedDraws draws({6, 1, 1});  // scores 12, 3, 4
        // The result points at the caller's own element, so it is compared by address and is valid
        // only while the vector lives.
        EXPECT_EQ(TUtility::GetAwardConfigByWeight(awards), &awards[0]);
    }
    {
        // 6 * 2 and 4 * 3 tie at 12, so "a" stays ahead of "b" by array order, and "c" with 1 * 4
        // falls outside the two asked for.
        ScriptedDraws draws({6, 4, 1});  // scores 12, 12, 4
        EXPECT_EQ(Names(TUtility::GetRandomAwardByWeight(awards, 2)), (std::vector<std::string>{"a", "b"}));
    }
}

TEST(WeightedOrderTest, AskingForMoreAwardsThanThereAreGivesThemAll) {
    testing_support::LogCapture log;
    const std::vector<Award> awards = {{"a", 1}, {"b", 2}};
    // Total 1 + 1 + 2 = 4, so draws run from 0 to 3. The scores are 0 * 2 = 0 and 1 * 3 = 3, which
    // puts "b" first.
    ScriptedDraws draws({0, 1});
    EXPECT_EQ(Names(TUtility::GetRandomAwardByWeight(awards, 5)), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(log.Count(engine::LogType::Error, "5 awards asked of 2"), 1);
}

TEST(WeightedOrderTest, NoAwardsGiveNothing) {
    const std::vector<Award> none;
    EXPECT_EQ(TUtility::GetAwardIndexByWeight(none), -1);
    EXPECT_EQ(TUtility::GetAwardConfigByWeight(none), nullptr);
    EXPECT_TRUE(TUtility::GetSortAwardByWeight(none).empty());
}

TEST(WeightedPoolTest, EachPositionHoldsAsManyEntriesAsItsWeight) {
    const std::vector<Award> awards = {{"never", 0}, {"two", 2}, {"one", 1}};  // pool: two, two, one
    const std::pair<std::int64_t, const char*> cases[] = {{0, "two"}, {1, "two"}, {2, "one"}};
    for (const auto& [entry, expected] : cases) {
        ScriptedDraws draws({entry});
        const Award* a = TUtility::GetRandomAwardByMulti(awards);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->name, expected);
        // One draw settles the pick. The weights 0 + 2 + 1 make three entries, so the range is 0
        // to 2 and "never" has no entry that could be hit.
        EXPECT_EQ(draws.asked, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 2}}));
    }
}

TEST(WeightedPoolTest, IgnoredAwardsAreNeverPicked) {
    const std::vector<Award> awards = {{"never", 0}, {"two", 2}, {"one", 1}};
    {
        ScriptedDraws draws({1});  // the pool without "one": two, two
        EXPECT_EQ(TUtility::GetRandomAwardByMulti(awards, {&awards[2]}), &awards[1]);
        // Ignored awards are left out before the draw, which shrinks the range to 0 to 1; the pick
        // does not draw again after hitting one.
        EXPECT_EQ(draws.asked, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 1}}));
    }
    // With "two" ignored and "never" at weight 0, "one" is the sole entry left, so the real
    // generator has to give it on each of the 20 rounds.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(TUtility::GetRandomAwardByMulti(awards, {&awards[1]}), &awards[2]);
}

TEST(WeightedPoolTest, NothingLeftToPickGivesNoAwardInsteadOfLooping) {
    testing_support::LogCapture log;
    const std::vector<Award> awards = {{"never", 0}, {"two", 2}, {"one", 1}};
    // Both awards with a weight are ignored and the remaining one has weight 0, so the pool is
    // empty.
    EXPECT_EQ(TUtility::GetRandomAwardByMulti(awards, {&awards[1], &awards[2]}), nullptr);
    EXPECT_EQ(TUtility::GetRandomAwardByMulti(std::vector<Award>{{"zero", 0}}), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "no award with a positive weight"), 2);
}

TEST(WeightedPoolTest, UnscriptedPicksFollowTheWeights) {
    const std::vector<Award> awards = {{"never", 0}, {"rare", 1}, {"common", 9}};
    int common = 0;
    for (int i = 0; i < 2000; ++i) {
        const Award* a = TUtility::GetRandomAwardByMulti(awards);
        ASSERT_NE(a, &awards[0]);
        common += a == &awards[2];
    }
    // The expected count is 2000 * 9 / 10 = 1800 with a standard deviation of about 13, so both
    // bounds lie more than ten deviations away.
    EXPECT_GT(common, 1600);
    EXPECT_LT(common, 1950);
}

TEST(GameRandomTest, TheSameSeedRepeatsTheDraws) {
    auto draws = [] {
        std::vector<std::int64_t> out;
        for (int i = 0; i < 8; ++i) out.push_back(GameRandom::Draw(0, 1000000));
        return out;
    };
    GameRandom::Seed(4242);
    const auto first = draws();
    // Seeding again must restart the sequence from its beginning, even though eight draws have
    // been taken since the first call.
    GameRandom::Seed(4242);
    EXPECT_EQ(draws(), first);
    GameRandom::Seed(4243);
    EXPECT_NE(draws(), first);
}

}  // namespace
}  // namespace rv
