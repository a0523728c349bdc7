#include "_Game/autoplay/PlayerProfile.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {

// What the numbers rest on (rounded figures for adults on phones):
// - a simple visual reaction takes about 0.25 s, a reaction that needs a choice 0.4-0.5 s, and casual
//   and older players are slower by a third or more; such times are skewed, close to log-normal;
// - a deliberate drag to a target on a touch screen takes 0.2-0.6 s, growing with the distance as
//   Fitts' law has it (about 0.1 s more for each doubling), slower and more variable for new players;
// - in arrangement puzzles casual players take one to a few seconds a move, practised ones well
//   under a second, and a first look at a new board costs a few seconds more than a move;
// - touch slips (a finger lifted early, a drag that misses) run to a few per cent of gestures; wrong
//   guesses are common while a player learns to read the picture's seams.
std::vector<PlayerProfile> MakeProfiles() {
    PlayerProfile novice;
    novice.name = "new";  // first sessions: reads every seam, often tries a drag to see what happens
    novice.readSeconds = 2.5f;
    novice.thinkSeconds = 2.0f;
    novice.thinkSpread = 0.6f;
    novice.dragSeconds = 0.55f;
    novice.dragSecondsPerCell = 0.10f;
    novice.dragSpread = 0.35f;
    novice.wrongDragShare = 0.30f;
    novice.earlyReleaseShare = 0.10f;
    novice.reactionSeconds = 0.8f;

    PlayerProfile median;
    median.name = "median";  // a casual player a few levels in: knows the rule, sees one join at a time
    median.readSeconds = 1.5f;
    median.thinkSeconds = 1.1f;
    median.thinkSpread = 0.5f;
    median.dragSeconds = 0.38f;
    median.dragSecondsPerCell = 0.07f;
    median.dragSpread = 0.3f;
    median.wrongDragShare = 0.12f;
    median.earlyReleaseShare = 0.05f;
    median.reactionSeconds = 0.5f;

    PlayerProfile expert;
    expert.name = "expert";  // practised: plans the picture, quick sure drags, near-reflex reactions
    expert.readSeconds = 0.7f;
    expert.thinkSeconds = 0.45f;
    expert.thinkSpread = 0.35f;
    expert.dragSeconds = 0.24f;
    expert.dragSecondsPerCell = 0.04f;
    expert.dragSpread = 0.2f;
    expert.wrongDragShare = 0.02f;
    expert.earlyReleaseShare = 0.01f;
    expert.reactionSeconds = 0.3f;
    expert.plansAhead = true;
    return {novice, median, expert};
}

}  // namespace

const std::vector<PlayerProfile>& PlayerProfile::All() {
    static const std::vector<PlayerProfile> profiles = MakeProfiles();
    return profiles;
}

const PlayerProfile* PlayerProfile::Named(std::string_view name) {
    for (const auto& p : All())
        if (p.name == name) return &p;
    return nullptr;
}

std::string PlayerProfile::Names() {
    std::string out;
    for (const auto& p : All()) {
        if (!out.empty()) out += ", ";
        out += p.name;
    }
    return out;
}

float PlayerProfile::Draw(tf::RandomStream& rng, float median, float spread) {
    if (median <= 0) return 0;
    if (spread <= 0) return median;
    // Box-Muller from two uniform draws; the first kept away from 0.
    const float u = std::max(rng.NextFloat01(), 1e-6f), v = rng.NextFloat01();
    const float z = std::sqrt(-2.f * std::log(u)) * std::cos(6.2831853f * v);
    return median * std::exp(spread * std::clamp(z, -4.f, 4.f));
}

}  // namespace Game
