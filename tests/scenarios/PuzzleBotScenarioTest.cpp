// The autoplay bot solves puzzles through scripted touches, and a storm of random touches never breaks
// the puzzle's model.
#include "_Game/autoplay/PuzzleBot.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/scenarios/PuzzleRig.h"

#include <gtest/gtest.h>

namespace {

using namespace puzzle_test;

// Plays levels 0 to 14 in one engine run with one bot, so each deal also starts from whatever the
// level before left behind.
TEST(PuzzleBotScenario, SolvesEveryGridSizeKeepingOneColumnOrderAndOneRowOrder) {
    tf::EngineRunner runner;
    PuzzleRig rig;
    rig.Build();
    Game::PuzzleBot* bot = Game::InstallPuzzleBot(3);
    int releases = 0, broken = 0;
    // Runs after each drag the bot lets go. It counts bad states instead of stopping, and the
    // totals are checked at the end.
    bot->Released.Add([&](const Game::PuzzleBot::Plan&) {
        ++releases;
        if (!IsRowColumnPermutation(rig.grid())) ++broken;
    });
    for (int level = 0; level <= 14; ++level) {
        rig.Deal(level);
        // A copy of the shared generator, taken after the deal, which may draw from it. If the bot
        // drew even one number from the shared one, the next number of the two would differ below.
        const tf::RandomStream game = tf::Random::stream();
        const int before = bot->dragsPlayed();
        // The list of completions grows over all levels, so the wait looks for one more than there
        // was and not for a fixed count.
        const std::size_t done = rig.completions.size();
        ASSERT_TRUE(runner.RunUntil([&] { return rig.completions.size() > done; }, 60 * 60)) << "level " << level;
        const tf::Vector2Int size = TilesGrid::PartitionByLevel(level);
        // A picture of w columns and h rows has w - 1 joins between columns and h - 1 between
        // rows. With at least one new join per drag, 2 x 2 needs at most 2 drags and 10 x 10 at
        // most 18.
        EXPECT_LE(bot->dragsPlayed() - before, size.x + size.y - 2) << "level " << level;  // each drag adds a join
        EXPECT_TRUE(rig.grid().IsComplete());
        // The bot kept to its own generator.
        tf::RandomStream expected = game;
        EXPECT_EQ(tf::Random::stream().NextUInt(), expected.NextUInt()) << "level " << level;
        runner.RunFor(0.3f);
    }
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(releases, bot->dragsPlayed());
    EXPECT_EQ(rig.completions.size(), 15u);
}

TEST(PuzzleBotScenario, EveryCandidateDragAddsAJoinAndBreaksNone) {
    tf::EngineRunner runner;
    PuzzleRig rig;
    rig.Build();
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        // Seeding before the deal makes each puzzle repeatable from the seed in the failure
        // message. Seeds 1 to 20 taken modulo 15 reach each level from 0 to 14.
        tf::Random::InitState(seed);
        rig.Deal(static_cast<int>(seed % 15));
        const auto plans = Game::PuzzleBot::CandidateDrags(rig.grid());
        ASSERT_FALSE(plans.empty());
        for (const auto& plan : plans) {
            // The line order after moving the block that starts at the plan's line by plan.cells.
            const bool rows = plan.axis == DragMode::Vertical;
            const int n = rows ? rig.grid().Height() : rig.grid().Width();
            // The tiles of a row share their correct y and those of a column their correct x, so
            // the first tile of each line is enough to describe the order.
            std::vector<int> order;
            for (int i = 0; i < n; ++i)
                order.push_back(rows ? rig.grid().GetTile(0, i)->CorrectPosition().y : rig.grid().GetTile(i, 0)->CorrectPosition().x);
            const int p = rows ? plan.cell.y : plan.cell.x;
            // The block is the run of consecutive numbers from p on. In the order 2 3 0 1 with p =
            // 0 it is 2 3, and 0 1 is the rest.
            int q = p;
            while (q + 1 < n && order[static_cast<std::size_t>(q + 1)] == order[static_cast<std::size_t>(q)] + 1) ++q;
            std::vector<int> block(order.begin() + p, order.begin() + q + 1), rest;
            for (int i = 0; i < n; ++i)
                if (i < p || i > q) rest.push_back(order[static_cast<std::size_t>(i)]);
            // The target is counted in the list without the block. For 2 3 0 1 and plan.cells = 2
            // the block goes in after 0 1 and gives 0 1 2 3; a negative count moves it the other
            // way.
            rest.insert(rest.begin() + p + plan.cells, block.begin(), block.end());
            // Names each join by its lower number, not by its position, so a join can be found
            // again after its lines have moved. 2 3 0 1 gives {2, 0}, and 0 1 2 3 gives {0, 1, 2}.
            auto joins = [](const std::vector<int>& o) {
                std::vector<int> j;
                for (std::size_t i = 0; i + 1 < o.size(); ++i)
                    if (o[i + 1] == o[i] + 1) j.push_back(o[i]);
                return j;
            };
            const auto before = joins(order), after = joins(rest);
            for (int j : before) EXPECT_NE(std::find(after.begin(), after.end(), j), after.end()) << "seed " << seed;
            EXPECT_GT(after.size(), before.size()) << "seed " << seed;
        }
    }
}

// 100,000 frames of random downs, moves and ups on a 10 x 10 puzzle: several fingers, cancels, jumps
// across the screen and beyond it. After every release the tiles are still one column order and one
// row order; completed pictures are dealt again.
TEST(PuzzleSoak, RandomTouchesNeverBreakTheModel) {
    tf::Log::SetConsoleEnabled(false);
    tf::EngineRunner runner;
    PuzzleRig rig;
    rig.Build();
    rig.Deal(14);
    int releases = 0, broken = 0;
    auto* touchManager = MorvalenTools::TouchInput::TouchInputHandler::TOUCH_MANAGER();
    ASSERT_NE(touchManager, nullptr);
    touchManager->OnTouchUp.Add([&](MorvalenTools::TouchInput::FingerTouch&) {
        ++releases;
        if (!IsRowColumnPermutation(rig.grid())) ++broken;
    });
    // A generator of its own with a fixed seed: the storm does not share numbers with the deals
    // and starts from the same state on each run.
    tf::RandomStream rng(77);
    const tf::Vector2 centre(540, 960);
    const float spread = 5.5f * rig.PixelsPerUnit();
    // Remembers which fingers are down and where, so that the script never presses a finger twice
    // or moves and lifts one that is not down.
    bool down[3] = {false, false, false};
    tf::Vector2 at[3];
    auto near = [&] {
        return centre + tf::Vector2(rng.Range(-spread, spread), rng.Range(-spread, spread));
    };
    for (int frame = 0; frame < 100000; ++frame) {
        // The upper bound must be left out: the finger is an index into arrays of three.
        const int finger = rng.Range(0, 3);
        // Read as a percentage. A lifted finger goes down in 30 of 100 frames; one that is down
        // moves a little in 70, jumps in 8, lifts in 16 and is cancelled in 6.
        const int action = rng.Range(0, 100);
        auto& s = rig.touches->Now();
        if (!down[finger]) {
            if (action < 30) {
                at[finger] = near();
                s.Down(finger, at[finger]);
                down[finger] = true;
            }
        } else if (action < 70) {  // a small move: a drag in progress
            at[finger] += tf::Vector2(rng.Range(-40.f, 40.f), rng.Range(-40.f, 40.f));
            s.Move(finger, at[finger]);
        } else if (action < 78) {  // a huge jump, sometimes off the screen
            at[finger] = tf::Vector2(rng.Range(-3000.f, 4000.f), rng.Range(-3000.f, 5000.f));
            s.Move(finger, at[finger]);
        } else if (action < 94) {
            s.Up(finger, at[finger]);
            down[finger] = false;
        } else {
            s.Cancel(finger);
            down[finger] = false;
        }
        runner.Frame();
        // A finished picture is dealt again at once, so the storm keeps hitting a puzzle that can
        // still be played.
        if (rig.puzzle->IsCompleted()) rig.Deal(14);
    }
    tf::Log::SetConsoleEnabled(true);
    // Without enough releases the zero below would prove nothing, as the model is checked only
    // when a finger goes up.
    EXPECT_GT(releases, 1000);
    EXPECT_EQ(broken, 0);
    EXPECT_TRUE(IsRowColumnPermutation(rig.grid()));
}

}  // namespace
