// PlayerSave: the player's progress. `level` counts completed levels (the level shown is level + 1),
// `seenWeapons` holds, per weapon kind, which of its three weapons have been forged in the current
// cycle, and `lastWeaponIndexInGroup` is the position of the weapon chosen for the current puzzle.
// A file edited outside the game is repaired on load (one warning per repaired field), so the weapon
// draw and AddSeenWeapon always find six groups of three in the fixed order.
#pragma once

#include "MorvalenTools/save/SaveData.h"
#include "_Game/saves/WeaponSeenGroup.h"
#include "_Game/tile_puzzle/WeaponType.h"

#include <array>
#include <vector>

class PlayerSave : public MorvalenTools::Core::Save::SaveData {
public:
    using WeaponType = Game::Scripts::TilePuzzle::WeaponType;
    // The kinds of the saved groups, by position; the puzzle data lists its weapon groups the same way.
    static constexpr std::array<WeaponType, 6> SEEN_WEAPONS_ORDER = {
        WeaponType::Dagger, WeaponType::Sword,  WeaponType::Axe,
        WeaponType::Spear,  WeaponType::Hammer, WeaponType::GreatSword};

    MorvalenTools::Core::Save::FileConfiguration saveConfig;
    int level = 0;
    std::vector<WeaponSeenGroup> seenWeapons = DefaultSeenWeapons();
    int lastWeaponIndexInGroup = 0;

    int Level() const { return level; }
    void SetLevel(int value) { level = value; }
    const std::vector<WeaponSeenGroup>& SeenWeapons() const { return seenWeapons; }
    int LastWeaponIndexInGroup() const { return lastWeaponIndexInGroup; }
    void SetLastWeaponIndexInGroup(int value) { lastWeaponIndexInGroup = value; }

    // Records that the weapon chosen for the puzzle just solved (entry lastWeaponIndexInGroup of its
    // kind's group) has been forged; when all three of the kind are, the kind starts a new cycle. Saves.
    void AddSeenWeapon(WeaponType kind);
    // The same for a weapon definition: anything with a `WeaponType()` accessor or a `weaponType` field.
    template <class Weapon>
        requires requires(const Weapon& w) { w.WeaponType(); } || requires(const Weapon& w) { w.weaponType; }
    void AddSeenWeapon(const Weapon& currentWeapon) {
        if constexpr (requires { currentWeapon.WeaponType(); })
            AddSeenWeapon(static_cast<WeaponType>(currentWeapon.WeaponType()));
        else
            AddSeenWeapon(static_cast<WeaponType>(currentWeapon.weaponType));
    }

    void SaveInEditor() { Save(); }
    void LoadInEditor() { Load(); }
    void DeleteFileInEditor() { Delete(); }

    void ResetData() override;
    void OnAfterLoad() override;  // repairs what an edited file broke
    MorvalenTools::Core::Save::FileConfiguration* SaveConfigField() override { return &saveConfig; }

    // Six groups in SEEN_WEAPONS_ORDER, each with three false entries.
    static std::vector<WeaponSeenGroup> DefaultSeenWeapons();
    // True when level, lastWeaponIndexInGroup and seenWeapons hold what the game relies on: level >= 0,
    // an index in 0..2, the six kinds in order with three entries each and never all three forged.
    bool HasValidValues() const;

    template <class V>
    void Fields(V& v) {
        SaveData::Fields(v);
        v("saveConfig", saveConfig);
        v("level", level);
        v("seenWeapons", seenWeapons);
        v("lastWeaponIndexInGroup", lastWeaponIndexInGroup);
    }
    TF_VISIT_FIELDS

private:
    void RepairInvalidValues();
};
