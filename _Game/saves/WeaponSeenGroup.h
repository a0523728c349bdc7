// WeaponSeenGroup: for one weapon kind, which of its three weapons the player has forged in the current
// cycle (entry i is weapon i of the kind's group in the puzzle data).
#pragma once

#include "_Game/tile_puzzle/WeaponType.h"

#include <vector>

class WeaponSeenGroup {
public:
    using WeaponType = Game::Scripts::TilePuzzle::WeaponType;
    static constexpr int WEAPONS_PER_GROUP = 3;

    WeaponType type = WeaponType::Dagger;
    std::vector<bool> list = std::vector<bool>(WEAPONS_PER_GROUP, false);

    WeaponSeenGroup() = default;
    explicit WeaponSeenGroup(WeaponType type) : type(type) {}

    WeaponType Type() const { return type; }
    const std::vector<bool>& List() const { return list; }

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("list", list);
    }

    friend bool operator==(const WeaponSeenGroup&, const WeaponSeenGroup&) = default;
};
