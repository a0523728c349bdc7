// PlayerProfile: what a kind of person does at the puzzle, for the bot to play like them: how long a
// fresh picture takes to read, how long each drag takes to think of and to make, how often a drag is
// wrong or let go too early, and how long a finished picture takes to register. Times are drawn from
// log-normal distributions (human reaction and movement times are skewed: never below a floor, now and
// then much longer), given by their median and the spread (sigma of the log).
//   const PlayerProfile* median = PlayerProfile::Named("median");   // "new", "median", "expert"
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tf {
class RandomStream;
}

namespace Game {

struct PlayerProfile {
    std::string name;
    // Seconds before the first drag of a freshly dealt picture (looking at it, finding a first join).
    float readSeconds = 1;
    // Seconds between letting go of one drag and pressing for the next (deciding on it).
    float thinkSeconds = 1;
    float thinkSpread = 0.4f;
    // Seconds a drag of one cell takes from press to release, and each further cell.
    float dragSeconds = 0.3f;
    float dragSecondsPerCell = 0.06f;
    float dragSpread = 0.25f;
    // Share of drags that make no new join (a guess, a misread picture); they may break joins.
    float wrongDragShare = 0;
    // Share of drags let go before the tile is half way to its cell: the block snaps back, nothing changes.
    float earlyReleaseShare = 0;
    // Seconds to react when the puzzle comes back (after a completed picture, between zones).
    float reactionSeconds = 0.3f;
    // Plans the whole picture: every right drag is one of a shortest solution (else any drag that makes a join).
    bool plansAhead = false;

    // The named profiles ("new", "median", "expert"), or null.
    static const PlayerProfile* Named(std::string_view name);
    // Every named profile, in order from the weakest.
    static const std::vector<PlayerProfile>& All();
    // The names, comma separated, for messages.
    static std::string Names();

    // A draw of a log-normal time with this median and spread.
    static float Draw(tf::RandomStream& rng, float median, float spread);
};

}  // namespace Game
