#include "_Game/saves/PlayerSave.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

TF_REGISTER_TYPE(PlayerSave, "PlayerSave", "PlayerSave");

namespace {

constexpr int kPerGroup = WeaponSeenGroup::WEAPONS_PER_GROUP;

bool AllSet(const std::vector<bool>& list) { return std::all_of(list.begin(), list.end(), [](bool b) { return b; }); }

bool IsValidGroupList(const std::vector<WeaponSeenGroup>& groups) {
    if (groups.size() != PlayerSave::SEEN_WEAPONS_ORDER.size()) return false;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const WeaponSeenGroup& g = groups[i];
        if (g.type != PlayerSave::SEEN_WEAPONS_ORDER[i] || g.list.size() != kPerGroup || AllSet(g.list)) return false;
    }
    return true;
}

}  // namespace

std::vector<WeaponSeenGroup> PlayerSave::DefaultSeenWeapons() {
    std::vector<WeaponSeenGroup> groups;
    for (WeaponType kind : SEEN_WEAPONS_ORDER) groups.emplace_back(kind);
    return groups;
}

bool PlayerSave::HasValidValues() const {
    return level >= 0 && lastWeaponIndexInGroup >= 0 && lastWeaponIndexInGroup < kPerGroup &&
           IsValidGroupList(seenWeapons);
}

void PlayerSave::AddSeenWeapon(WeaponType kind) {
    auto group = std::find_if(seenWeapons.begin(), seenWeapons.end(),
                              [&](const WeaponSeenGroup& g) { return g.type == kind; });
    if (group == seenWeapons.end()) {
        tf::Log::Errorf("[Save] PlayerSave has no seen-weapons group for weapon kind {}",
                                   static_cast<int>(kind));
        return;
    }
    std::vector<bool>& list = group->list;
    if (lastWeaponIndexInGroup < 0 || static_cast<std::size_t>(lastWeaponIndexInGroup) >= list.size()) {
        tf::Log::Errorf("[Save] PlayerSave lastWeaponIndexInGroup {} is outside the group of kind {}",
                                   lastWeaponIndexInGroup, static_cast<int>(kind));
        return;
    }
    list[static_cast<std::size_t>(lastWeaponIndexInGroup)] = true;
    if (AllSet(list)) std::fill(list.begin(), list.end(), false);  // each weapon once per cycle
    Save();
}

void PlayerSave::ResetData() {
    SaveData::ResetData();
    seenWeapons = DefaultSeenWeapons();
    level = 0;
}

void PlayerSave::OnAfterLoad() {
    SaveData::OnAfterLoad();
    RepairInvalidValues();
}

void PlayerSave::RepairInvalidValues() {
    const std::string file = saveFileConfig().GetFilePath();
    if (level < 0) {
        tf::Log::Warningf("[Save] PlayerSave level {} in {} is below 0; repaired to 0", level, file);
        level = 0;
    }
    if (lastWeaponIndexInGroup < 0 || lastWeaponIndexInGroup >= kPerGroup) {
        int repaired = std::clamp(lastWeaponIndexInGroup, 0, kPerGroup - 1);
        tf::Log::Warningf("[Save] PlayerSave lastWeaponIndexInGroup {} in {} is outside 0..{}; repaired to {}",
                                     lastWeaponIndexInGroup, file, kPerGroup - 1, repaired);
        lastWeaponIndexInGroup = repaired;
    }
    if (!IsValidGroupList(seenWeapons)) {
        // Keep what can be kept: each kind's flags from its first group, cut or padded to three; a kind
        // with all three forged starts its next cycle.
        std::vector<WeaponSeenGroup> repaired = DefaultSeenWeapons();
        for (WeaponSeenGroup& target : repaired) {
            auto found = std::find_if(seenWeapons.begin(), seenWeapons.end(),
                                      [&](const WeaponSeenGroup& g) { return g.type == target.type; });
            if (found == seenWeapons.end()) continue;
            for (std::size_t i = 0; i < target.list.size() && i < found->list.size(); ++i)
                target.list[i] = found->list[i];
            if (AllSet(target.list)) std::fill(target.list.begin(), target.list.end(), false);
        }
        tf::Log::Warningf(
            "[Save] PlayerSave seenWeapons in {} does not hold the six weapon kinds in order with three entries "
            "each; repaired",
            file);
        seenWeapons = std::move(repaired);
    }
}
