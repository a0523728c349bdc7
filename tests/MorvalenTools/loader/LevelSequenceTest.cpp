// Level sequences: which level a level number plays, for numbers far past the authored levels, and the
// deterministic shuffles of the stepped schedule.
#include "MorvalenTools/loader/sequence/LevelSequenceByLoop.h"
#include "MorvalenTools/loader/sequence/LevelSequenceByLoopAndStep.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using MorvalenTools::LoaderManager::ContentData;
using MorvalenTools::LoaderManager::Sequence::LevelSequenceByLoop;
using MorvalenTools::LoaderManager::Sequence::LevelSequenceByLoopAndStep;
using MorvalenTools::LoaderManager::Sequence::SubtractiveRandom;

// Checks how two kinds of level sequence turn a level number into a level: one plays its list and
// then repeats from a reset index, the other picks a loop, a step in it and a shuffled level of
// that step. Level is a stub that loads nothing, because the tests compare only ids and pointers.
// Small helpers build named levels and steps, each test fills a sequence's fields directly, and
// GetLevel is then asked for indices inside and far past the list. The last tests cover the random
// generator and the shuffle on their own.
class Level final : public ContentData {
public:
    void Load(ProgressCallback, FinishLoadCallback, bool) override {}
    void Unload(FinishUnloadCallback) override {}
};

// The name set here is what Id() is expected to return, so the tests can tell levels apart by
// text.
tf::AssetRef<ContentData> Named(const std::string& name) {
    auto level = std::make_shared<Level>();
    level->SetName(name);
    return tf::AssetRef<ContentData>(std::shared_ptr<ContentData>(level));
}

std::vector<tf::AssetRef<ContentData>> Levels(int n, const std::string& prefix = "L") {
    std::vector<tf::AssetRef<ContentData>> out;
    for (int i = 0; i < n; ++i) out.push_back(Named(prefix + std::to_string(i)));
    return out;
}

struct LoopCase {
    int levels, resetIndex, index;
    std::string expected;
};

// Past the end, the expected level is reset + (index - levels) % (levels - reset). With 10 levels
// and reset 3, index 16 gives 3 + 6 % 7 = 9 and index 17 gives 3 + 7 % 7 = 3.
TEST(LevelSequenceByLoop, PlaysTheLevelsOnceThenLoopsFromTheResetIndex) {
    const std::vector<LoopCase> cases = {
        {10, 3, 0, "L0"}, {10, 3, 9, "L9"}, {10, 3, 10, "L3"}, {10, 3, 16, "L9"}, {10, 3, 17, "L3"},
        {5, 0, 5, "L0"},  {5, 0, 12, "L2"}, {4, 3, 4, "L3"},   {4, 3, 1000, "L3"}, {1, 0, 2147483647, "L0"},
        {3, 1, 7, "L1"},  {3, 1, 8, "L2"},
    };
    for (const auto& c : cases) {
        LevelSequenceByLoop sequence;
        sequence._levelsData = Levels(c.levels);
        sequence._resetIndex = c.resetIndex;
        ContentData* level = sequence.GetLevel(c.index);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->Id(), c.expected) << c.levels << " levels, reset " << c.resetIndex << ", index " << c.index;
    }
}

TEST(LevelSequenceByLoop, ANegativeIndexIsServedAsTheFirstLevelWithAnError) {
    tf::LogCapture log;
    LevelSequenceByLoop sequence;
    sequence._levelsData = Levels(3);
    EXPECT_EQ(sequence.GetLevel(-4)->Id(), "L0");
    EXPECT_EQ(log.Count(tf::LogLevel::Error, "negative"), 1);
    // With no levels at all there is nothing to fall back on, so the result is null.
    LevelSequenceByLoop empty;
    EXPECT_EQ(empty.GetLevel(0), nullptr);
}

TEST(LevelSequenceByLoop, ListsItsLevelsOfAKindSkippingEmptyEntries) {
    LevelSequenceByLoop sequence;
    sequence._levelsData = Levels(2);
    // The empty entry goes between the two levels, so the result must close the gap and keep their
    // order.
    sequence._levelsData.insert(sequence._levelsData.begin() + 1, tf::AssetRef<ContentData>());
    const auto levels = sequence.GetLevelsData<Level>();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]->Id(), "L0");
    EXPECT_EQ(levels[1]->Id(), "L1");
}

LevelSequenceByLoopAndStep::Step StepOf(std::vector<tf::AssetRef<ContentData>> levels) {
    LevelSequenceByLoopAndStep::Step step;
    step.m_levels = std::move(levels);
    return step;
}

TEST(LevelSequenceByLoopAndStep, ChoosesTheLoopByItsFirstLevel) {
    LevelSequenceByLoopAndStep sequence;
    sequence._defaultlevel = Named("Default");
    EXPECT_EQ(sequence.GetLevel(5)->Id(), "Default");  // no loops

    sequence._loops.push_back({0, {StepOf({Named("A")})}});
    for (int i : {0, 1, 9, 123456}) EXPECT_EQ(sequence.GetLevel(i)->Id(), "A") << i;

    // The loop that applies is the last one whose first level is not above the index: 9 still
    // belongs to the loop from 0, and 10 already to the loop from 10.
    LevelSequenceByLoopAndStep two;
    two._loops.push_back({0, {StepOf({Named("A")})}});
    two._loops.push_back({10, {StepOf({Named("B")})}});
    EXPECT_EQ(two.GetLevel(9)->Id(), "A");
    EXPECT_EQ(two.GetLevel(10)->Id(), "B");
    EXPECT_EQ(two.GetLevel(500)->Id(), "B");
}

TEST(LevelSequenceByLoopAndStep, IndicesBeforeTheFirstLoopAreShiftedIntoItByWholeTurns) {
    LevelSequenceByLoopAndStep sequence;
    // One turn is 3 steps long. Index 0 needs two turns to reach the loop's start at 4 (0, 3, 6),
    // index 1 needs one, and index 8 gives step (8 - 4) mod 3 = 1.
    sequence._loops.push_back({4, {StepOf({Named("S0")}), StepOf({Named("S1")}), StepOf({Named("S2")})}});
    EXPECT_EQ(sequence.GetLevel(0)->Id(), "S2");  // served as index 6: step (6 - 4) mod 3
    EXPECT_EQ(sequence.GetLevel(1)->Id(), "S0");  // as index 4
    EXPECT_EQ(sequence.GetLevel(4)->Id(), "S0");
    EXPECT_EQ(sequence.GetLevel(8)->Id(), "S1");
}

TEST(LevelSequenceByLoopAndStep, EachTurnOfAStepPlaysAllItsLevelsInAFixedOrder) {
    LevelSequenceByLoopAndStep sequence;
    sequence._seed = 17;
    sequence._loops.push_back({0, {StepOf(Levels(5))}});
    std::vector<std::string> orders;
    // Six turns of five levels cover the indices 0 to 29.
    for (int turn = 0; turn < 6; ++turn) {
        std::set<std::string> seen;
        std::string order;
        for (int i = 0; i < 5; ++i) {
            const std::string id = sequence.GetLevel(turn * 5 + i)->Id();
            seen.insert(id);
            order += id;
        }
        EXPECT_EQ(seen.size(), 5u) << "turn " << turn;
        EXPECT_EQ(order.substr(0, 2), "L0");  // a shuffle keeps the first level first
        orders.push_back(order);
    }
    // With the first level fixed, the other four have only 24 orders, so two turns may coincide by
    // chance; the check only rules out that all six are the same.
    EXPECT_GT(std::set<std::string>(orders.begin(), orders.end()).size(), 1u) << "every turn has its own seed";
    // The same index gives the same level, from the cache and from a fresh sequence alike.
    LevelSequenceByLoopAndStep again;
    again._seed = sequence._seed;
    again._loops = sequence._loops;
    // Asked backwards, so the result cannot depend on which turn was shuffled first. The pointers
    // can match because the copied loops refer to the same level objects.
    for (int i = 29; i >= 0; --i) EXPECT_EQ(again.GetLevel(i), sequence.GetLevel(i));
}

TEST(SubtractiveRandom, GivesTheKnownFirstOutputs) {
    EXPECT_EQ(SubtractiveRandom(0).Next(), 1559595546);
    SubtractiveRandom a(12345), b(12345);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Next(), b.Next());
    // The sign of the seed makes no difference.
    EXPECT_EQ(SubtractiveRandom(-7).Next(), SubtractiveRandom(7).Next());
    // INT32_MIN has no positive counterpart in 32 bits, so plain negation would overflow; it is
    // expected to behave as INT32_MAX.
    const int big = SubtractiveRandom(INT32_MIN).Next();
    EXPECT_GE(big, 0);
    EXPECT_EQ(big, SubtractiveRandom(INT32_MAX).Next());
}

TEST(ShuffleOrdered, KeepsTheElementsAndTheFirstOne) {
    EXPECT_EQ(LevelSequenceByLoopAndStep::ShuffleOrdered(std::vector<int>{9}, 3), std::vector<int>{9});
    EXPECT_TRUE(LevelSequenceByLoopAndStep::ShuffleOrdered(std::vector<int>{}, 3).empty());
    const std::vector<int> list = {1, 2, 3, 4, 5, 6, 7};
    for (int seed : {0, 1, 2, 99, -5}) {
        auto shuffled = LevelSequenceByLoopAndStep::ShuffleOrdered(list, seed);
        EXPECT_EQ(shuffled.front(), 1);
        EXPECT_EQ(shuffled, LevelSequenceByLoopAndStep::ShuffleOrdered(list, seed));
        // The list is ascending, so sorting the shuffled copy must restore it exactly if no
        // element was lost or repeated.
        std::sort(shuffled.begin(), shuffled.end());
        EXPECT_EQ(shuffled, list);
    }
}

}  // namespace
