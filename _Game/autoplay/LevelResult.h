// LevelResult: measures one level as a player meets it and writes the result as one CSV line, for the
// balance report (scripts/balance.sh). It starts the game on the chosen level (the saved level is set
// before the start scene reads it), counts from the start tap to the level's end, and then quits:
//   level,profile,seed,result,frames,damage_taken,pictures_forged,drags,min_drags,picture_min_drags,picture_drags
// result is won, lost or unfinished (the frame cap came first); frames run from the start tap to the
// victory or defeat; drags and min_drags add up the forged pictures only; the last two columns list
// every dealt picture's minimum and the drags made on it, separated by ';'.
//   Game::LevelResult::Install(4, "run.csv", "median", 7);    // tileforge --level 4 --result-csv run.csv
#pragma once

#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Game::Scripts::TilePuzzle {
class TilePuzzle;
}

namespace Game {

class LevelResult final : public tf::Behaviour {
public:
    // The CSV columns, in order (the file has no header line: lines from many runs join by cat).
    static constexpr const char* kColumns =
        "level,profile,seed,result,frames,damage_taken,pictures_forged,drags,min_drags,picture_min_drags,picture_drags";

    int level = 1;  // as shown to the player
    std::string profile;
    std::uint32_t seed = 0;
    std::string path;

    // The line this run would write now.
    std::string Line(const char* result) const;
    bool written() const { return written_; }

    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Sets the saved level to level - 1 (level 0: the save's own level is played) and creates the
    // recorder on a persistent object; an empty path measures and logs the line without writing or quitting.
    static LevelResult* Install(int level, std::string path, std::string profile, std::uint32_t seed);

private:
    void Ended(bool won);
    void Write(const char* result);
    void Watch(Game::Scripts::TilePuzzle::TilePuzzle& puzzle);

    tf::EventToken ended_ = 0;
    bool subscribedStart_ = false;
    int startFrame_ = -1;
    int endFrame_ = -1;
    float damage_ = 0;
    int pictures_ = 0;
    int drags_ = 0, minimum_ = 0;  // over the forged pictures
    std::vector<int> pictureMinimum_, pictureDrags_;
    tf::Ref<Game::Scripts::TilePuzzle::TilePuzzle> puzzle_;
    int seenDeal_ = -1;
    bool counted_ = false;  // the picture on screen is forged and counted
    bool written_ = false;
};

}  // namespace Game
