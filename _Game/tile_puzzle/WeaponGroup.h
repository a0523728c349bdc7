// WeaponGroup: a weapon kind and its weapons (three are expected: the saved seen flags have three
// entries per kind). A record inside TilePuzzleData.
#pragma once

#include "_Game/tile_puzzle/WeaponData.h"
#include "_Game/tile_puzzle/WeaponType.h"
#include "engine/assets/AssetRef.h"

#include <vector>

namespace Game::Scripts::TilePuzzle {

class WeaponGroup {
public:
    Game::Scripts::TilePuzzle::WeaponType type = Game::Scripts::TilePuzzle::WeaponType::Dagger;
    // Each weapon (and its picture and models) is loaded when it is dealt, not with the level's data:
    // a level names every weapon it may deal, and a browser fetches later pictures after the start.
    std::vector<tf::AssetRef<WeaponData, false>> list;

    Game::Scripts::TilePuzzle::WeaponType Type() const { return type; }
    const std::vector<tf::AssetRef<WeaponData, false>>& List() const { return list; }

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("list", list);
    }
};

}  // namespace Game::Scripts::TilePuzzle
