// TilePuzzleData: the puzzle settings of one level — the proportions of the puzzle area, the puzzle
// level of the level's first picture, and the weapon group each successive picture draws from.
// Authored as Data/Puzzle/<Name>.json. The groups may come in any order (levels start on different
// kinds): the draw reads the saved seen flags of the group's kind.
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
    // the group is drawn from the engine's random stream, never the picture dealt just before while
    // another is unseen (across levels too); on the first level it is always the group's first. Records the choice in the player save (LastWeaponIndexInGroup) and writes the save.
    // Null, with an error, when the data or the save cannot give a weapon.
    std::shared_ptr<WeaponData> GetRandomWeaponData(int puzzleIndex);
    std::shared_ptr<WeaponData> GetRandomWeaponData(int puzzleIndex, PlayerSave& save);
    // The same draw in two steps, for content that may still be on its way (the browser fetches later
    // pictures after the start): PickWeapon draws and records the weapon without loading it; once
    // tf::AssetDatabase::Arriving(ref.path()) is false, TakeWeapon loads it. An empty ref when the data
    // has no weapon to give.
    tf::AssetRef<WeaponData, false> PickWeapon(int puzzleIndex);
    tf::AssetRef<WeaponData, false> PickWeapon(int puzzleIndex, PlayerSave& save);
    std::shared_ptr<WeaponData> TakeWeapon(const tf::AssetRef<WeaponData, false>& picked, int puzzleIndex);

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

    // The run forgets the last picture dealt (a new game in tests).
    static void ForgetLastDealt() {
        _lastDealt.reset();
        _lastDealtPath.clear();
    }

private:
    static inline std::weak_ptr<WeaponData> _lastDealt;
    static inline std::string _lastDealtPath;
    // Scratch list reused by every draw.
    static inline std::vector<int> _unseenWeaponsIndices;
};

}  // namespace Game::Scripts::TilePuzzle
