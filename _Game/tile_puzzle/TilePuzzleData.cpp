/*
 * Checks the authored weapon groups and deals a weapon from them in two steps. The pick chooses an
 * index from the group and the save's seen flags, records it in the save and returns a reference
 * without loading it; the take then loads that reference. Both steps leave a trace of the last
 * picture in static members shared by all instances, which the next pick reads to avoid a repeat.
 * The seen flags are only read here, so a pick alone does not mark its weapon seen.
 */
#include "_Game/tile_puzzle/TilePuzzleData.h"

#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "engine/app/EngineLoop.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/FieldChecks.h"
#include "engine/reflect/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>

namespace Game::Scripts::TilePuzzle {

TF_REGISTER_TYPE(TilePuzzleData, "TilePuzzleData", "_Game.Scripts.TilePuzzle.TilePuzzleData");

namespace {
// The comma expression registers the callback during static initialization; the constant exists
// only to give that call a place to run.
[[maybe_unused]] const bool kForget = (tf::EngineLoop::AtShutdown([] { TilePuzzleData::ForgetLastDealt(); }), true);
}  // namespace

// Problems are collected rather than stopping at the first. A list entry with an empty path
// passes, since a weapon made in code has none, and so does one whose asset is still arriving.
void TilePuzzleData::Validate(std::vector<std::string>& problems) {
    tf::RequireNotEmpty(problems, "weaponsSequenceGroups", weaponsSequenceGroups);
    for (std::size_t i = 0; i < weaponsSequenceGroups.size(); ++i) {
        WeaponGroup& group = weaponsSequenceGroups[i];
        const std::string at = fmt::format("weaponsSequenceGroups[{}]", i);
        tf::KeepEnumInRange(problems, at + ".type", group.type, WeaponType::Dagger, WeaponType::Spear, WeaponType::Dagger);
        tf::RequireNotEmpty(problems, at + ".list", group.list);
        // Loaded only when dealt: a path naming no asset is reported now all the same.
        for (std::size_t k = 0; k < group.list.size(); ++k)
            if (const std::string& p = group.list[k].path();
                !p.empty() && tf::AssetDatabase::FileOf(p).empty() && !tf::AssetDatabase::Arriving(p))
                problems.push_back(fmt::format("{}.list[{}]: no asset '{}'", at, k, p));
    }
    tf::KeepInRange(problems, "startLevel", startLevel, 0, kMaxStartLevel);
    tf::KeepInRange(problems, "width", width, 0.01f, 100.f);
    tf::KeepInRange(problems, "height", height, 0.01f, 100.f);
}

// Picks and takes back to back, so the weapon must be loadable now; a failed pick comes through as
// null.
std::shared_ptr<WeaponData> TilePuzzleData::GetRandomWeaponData(int puzzleIndex) {
    return TakeWeapon(PickWeapon(puzzleIndex), puzzleIndex);
}

std::shared_ptr<WeaponData> TilePuzzleData::GetRandomWeaponData(int puzzleIndex, PlayerSave& save) {
    return TakeWeapon(PickWeapon(puzzleIndex, save), puzzleIndex);
}

tf::AssetRef<WeaponData, false> TilePuzzleData::PickWeapon(int puzzleIndex) {
    PlayerSave* save = SaveMaster::GetSave<PlayerSave>();
    if (!save) {
        tf::Log::Error("[TilePuzzle] GetRandomWeaponData: there is no PlayerSave");
        return {};
    }
    return PickWeapon(puzzleIndex, *save);
}

tf::AssetRef<WeaponData, false> TilePuzzleData::PickWeapon(int puzzleIndex, PlayerSave& save) {
    if (weaponsSequenceGroups.empty()) {
        tf::Log::Errorf("[TilePuzzle] {} has no weapon groups", assetPath());
        return {};
    }
    // An index past the end stays on the last group: with 3 groups, picture 5 draws from group 2
    // and picture -1 from group 0. The empty check above must come first, as the upper bound would
    // otherwise be -1.
    const int i = std::clamp(puzzleIndex, 0, static_cast<int>(weaponsSequenceGroups.size()) - 1);
    const WeaponGroup& group = weaponsSequenceGroups[static_cast<std::size_t>(i)];

    // Stays 0 on level 0 and whenever no unseen weapon can be drawn.
    int index = 0;
    if (save.Level() != 0) {
        // The saved group of the same kind, as AddSeenWeapon marks it, so that levels may deal their
        // kinds in any order; content from before kept the saved order, where position and kind agree.
        const auto& saved = save.SeenWeapons();
        auto byKind = std::find_if(saved.begin(), saved.end(), [&](const auto& g) { return g.type == group.type; });
        const std::size_t at = byKind != saved.end() ? static_cast<std::size_t>(byKind - saved.begin())
                                                     : static_cast<std::size_t>(i);
        if (at < saved.size()) {
            // Flag k belongs to entry k of the group's list, so reordering an authored list shifts
            // which weapons count as seen.
            const std::vector<bool>& seen = saved[at].List();
            _unseenWeaponsIndices.clear();
            for (std::size_t k = 0; k < seen.size(); ++k)
                if (!seen[k]) _unseenWeaponsIndices.push_back(static_cast<int>(k));
            // Never the picture just dealt, while another one is left (a new cycle, a repeated group). Told
            // apart by path: the others are not loaded for it.
            const std::shared_ptr<WeaponData> last = _lastDealt.lock();
            // The path kept by the pick steps in when the weak pointer has expired or its weapon
            // has no path.
            const std::string lastPath = last && !last->assetPath().empty() ? last->assetPath() : _lastDealtPath;
            // With a single unseen weapon left, a repeat is accepted rather than emptying the
            // list.
            if ((last || !lastPath.empty()) && _unseenWeaponsIndices.size() > 1) {
                auto same = std::find_if(_unseenWeaponsIndices.begin(), _unseenWeaponsIndices.end(), [&](int k) {
                    if (static_cast<std::size_t>(k) >= group.list.size()) return false;
                    const auto& ref = group.list[static_cast<std::size_t>(k)];
                    if (ref.path().empty()) return last && ref.get() == last.get();  // made in code: nothing to load
                    return tf::AssetDatabase::Canonical(ref.path()) == tf::AssetDatabase::Canonical(lastPath);
                });
                if (same != _unseenWeaponsIndices.end()) _unseenWeaponsIndices.erase(same);
            }
            if (!_unseenWeaponsIndices.empty()) {
                // The draw is a position in the unseen list, not a weapon index: if {0, 2, 3} lost
                // 2 as the last picture, r = 1 gives weapon 3.
                const int r = tf::Random::Range(0, static_cast<int>(_unseenWeaponsIndices.size()));
                index = _unseenWeaponsIndices[static_cast<std::size_t>(r)];
            } else {
                tf::Log::Warningf("[TilePuzzle] every weapon of saved group {} is marked seen; using the first", i);
            }
        } else {
            tf::Log::Errorf("[TilePuzzle] the player save has no seen-weapons group {}; using the first weapon", i);
        }
    }
    // Catches saves holding more flags than the list has weapons: drawing 4 from a list of 3 falls
    // back to 0. An empty list also lands here and returns below, before being indexed.
    if (index >= static_cast<int>(group.list.size())) {
        tf::Log::Errorf("[TilePuzzle] weapon group {} of {} has {} weapons, not the {} the seen flags expect", i,
                        assetPath(), group.list.size(), index + 1);
        index = 0;
    }

    save.SetLastWeaponIndexInGroup(index);
    save.Save();
    if (group.list.empty()) {
        tf::Log::Errorf("[TilePuzzle] weapon group {} of {} is empty", i, assetPath());
        return {};
    }
    _lastDealtPath = group.list[static_cast<std::size_t>(index)].path();
    return group.list[static_cast<std::size_t>(index)];
}

// The last weapon is remembered weakly, so the caller's pointer must keep it alive. A failed load
// leaves the earlier one remembered.
std::shared_ptr<WeaponData> TilePuzzleData::TakeWeapon(const tf::AssetRef<WeaponData, false>& picked, int puzzleIndex) {
    // Both tests are needed: a weapon made in code has no path but does hold an object.
    if (picked.path().empty() && !picked.get()) return nullptr;  // PickWeapon said why
    std::shared_ptr<WeaponData> weapon = picked.asset();
    if (!weapon)
        tf::Log::Errorf("[TilePuzzle] weapon {} of picture {} of {} is missing", picked.path(), puzzleIndex, assetPath());
    else
        _lastDealt = weapon;
    return weapon;
}

}  // namespace Game::Scripts::TilePuzzle
