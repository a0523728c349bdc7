// The bot playing as a kind of player, through the real touch path: a clean planner solves every
// picture in exactly its fewest drags, and a profile's seeded timings and mistakes come out as its
// numbers say.
#include "_Game/autoplay/PlayerProfile.h"
#include "_Game/autoplay/PuzzleBot.h"
#include "_Game/tile_puzzle/PuzzleDifficulty.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Time.h"
#include "tests/scenarios/PuzzleRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace puzzle_test;
using Game::PlayerProfile;
using Game::Scripts::TilePuzzle::PuzzleDifficulty;

TEST(PlayerProfileScenario, APlannerWithoutSlipsSolvesEveryPictureInItsFewestDrags) {
    tf::EngineRunner runner;
    PuzzleRig rig;
    rig.Build();
    PlayerProfile clean = *PlayerProfile::Named("expert");
    clean.wrongDragShare = clean.earlyReleaseShare = 0;
    Game::PuzzleBot* bot = Game::InstallPuzzleBot(5);
    bot->SetProfile(clean);
    for (int level = 0; level <= 9; ++level) {
        for (int picture = 0; picture < 2; ++picture) {
            rig.Deal(level);
            const int fewest = PuzzleDifficulty::MinimumDrags(rig.grid());
            ASSERT_EQ(rig.puzzle->MinimumDrags(), fewest);
            ASSERT_GT(fewest, 0);
            const std::size_t done = rig.completions.size();
            ASSERT_TRUE(runner.RunUntil([&] { return rig.completions.size() > done; }, 60 * 120)) << "level " << level;
            EXPECT_EQ(rig.puzzle->DragsMade(), fewest) << "level " << level << " picture " << picture;
            runner.RunFor(0.3f);
        }
    }
}

struct Sample {
    std::vector<float> think, drag;
    int drags = 0, joining = 0;
};

float Quantile(std::vector<float> v, float q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<float>(v.size() - 1))];
}

// Plays pictures of 4 x 5 and 5 x 5 until `drags` drags are in, timing the pauses between drags
// within a picture and each drag from press to release.
Sample Play(const PlayerProfile& profile, std::uint32_t seed, int drags) {
    tf::EngineRunner runner;
    PuzzleRig rig;
    rig.Build();
    Game::PuzzleBot* bot = Game::InstallPuzzleBot(seed);
    bot->SetProfile(profile);
    Sample s;
    double released = -1, pressed = 0;
    std::size_t joinsBefore = 0;
    bot->Started.Add([&](const Game::PuzzleBot::Plan&) {
        pressed = tf::Time::unscaledTimeAsDouble();
        if (released >= 0) s.think.push_back(static_cast<float>(pressed - released));
        joinsBefore = rig.connections.size();
    });
    bot->Released.Add([&](const Game::PuzzleBot::Plan&) {
        released = tf::Time::unscaledTimeAsDouble();
        s.drag.push_back(static_cast<float>(released - pressed));
        ++s.drags;
        if (rig.connections.size() > joinsBefore) ++s.joining;
    });
    for (int level = 3; s.drags < drags; level = level == 3 ? 4 : 3) {
        rig.Deal(level);
        released = -1;  // the read of a fresh picture is not a pause between drags
        const std::size_t done = rig.completions.size();
        EXPECT_TRUE(runner.RunUntil([&] { return rig.completions.size() > done; }, 60 * 600));
        runner.RunFor(0.3f);
    }
    return s;
}

TEST(PlayerProfileScenario, SeededRunsDrawThinkAndDragTimesAndMistakesAsTheProfileSays) {
    for (const char* name : {"new", "median", "expert"}) {
        const PlayerProfile& p = *PlayerProfile::Named(name);
        const Sample s = Play(p, 11, 200);
        ASSERT_GE(s.think.size(), 150u) << name;
        // Pauses: log-normal around the think median (never shorter than the release lock).
        const float median = Quantile(s.think, 0.5f);
        EXPECT_NEAR(median, std::max(p.thinkSeconds, 0.25f), 0.15f * p.thinkSeconds) << name;
        EXPECT_NEAR(std::log(Quantile(s.think, 0.84f) / median), p.thinkSpread, 0.15f) << name;
        // Drags: one cell takes about the drag median; longer ones a little more.
        EXPECT_GE(Quantile(s.drag, 0.5f), 0.8f * p.dragSeconds) << name;
        EXPECT_LE(Quantile(s.drag, 0.5f), 1.3f * (p.dragSeconds + 2 * p.dragSecondsPerCell)) << name;
        // Drags that made no join: the wrong and the early-released ones (with some chance of a wrong
        // drag turning out right).
        const float missed = 1 - static_cast<float>(s.joining) / static_cast<float>(s.drags);
        EXPECT_NEAR(missed, p.wrongDragShare + p.earlyReleaseShare, 0.08f) << name;
    }
    // The order of the profiles holds where a player would feel it.
    const Sample slow = Play(*PlayerProfile::Named("new"), 3, 30), fast = Play(*PlayerProfile::Named("expert"), 3, 30);
    EXPECT_GT(Quantile(slow.think, 0.5f), 3 * Quantile(fast.think, 0.5f));
}

}  // namespace
