// TilePuzzleData: the puzzle settings of one level — the proportions of the puzzle area, the puzzle
// level of the level's first picture, and the weapon group each successive picture draws from.
// Authored as Data/Puzzle/<Name>.json. Groups must follow the saved seen-flag order (Dagger, Sword,
// Axe, Spear, Hammer, GreatSword): the draw reads the saved group at the same position.
#pragma once

#include "_Game/tile_puzzle/WeaponGroup.h"
#include "engine/assets/Asset.h"

#include <memory>
#include <string>
#include <vector>

class PlayerSave;

namespace Game::Scripts::TilePuzzle {

class TilePuzzleData : public tf::Asset {
public:
    std::vector<WeaponGroup> weaponsSequenceGroups;
    int startLevel = 0;
    float width = 1;
    float height = 1;

    const std::vector<WeaponGroup>& WeaponsSequenceGroups() const { return weaponsSequenceGroups; }
    int StartLevel() const { return startLevel; }
    float Width() const { return width; }
    float Height() const { return height; }

    // The weapon of picture `puzzleIndex` of the level. From the second level on, an unseen weapon of
    // the group is drawn from the engine's random stream; on the first level it is always the group's
    // first. Records the choice in the player save (LastWeaponIndexInGroup) and writes the save.
    // Null, with an error, when the data or the save cannot give a weapon.
    std::shared_ptr<WeaponData> GetRandomWeaponData(int puzzleIndex);
    std::shared_ptr<WeaponData> GetRandomWeaponData(int puzzleIndex, PlayerSave& save);

    template <class V>
    void Fields(V& v) {
        v("weaponsSequenceGroups", weaponsSequenceGroups);
        v("startLevel", startLevel);
        v("width", width);
        v("height", height);
    }
    TF_VISIT_FIELDS

    // The largest start level accepted: far past the hardest grid, and level arithmetic cannot overflow.
    static constexpr int kMaxStartLevel = 1'000'000;
    // Groups and their lists are indexed by the draw; the area's proportions size the tiles.
    void Validate(std::vector<std::string>& problems);

private:
    // Scratch list reused by every draw.
    static inline std::vector<int> _unseenWeaponsIndices;
};

}  // namespace Game::Scripts::TilePuzzle
