#include "_Game/tile_puzzle/WeaponData.h"

#include "engine/animation/Animator.h"
#include "engine/reflect/FieldChecks.h"
#include "engine/reflect/TypeRegistry.h"

namespace Game::Scripts::TilePuzzle {

TF_REGISTER_TYPE(WeaponData, "WeaponData", "_Game.Scripts.TilePuzzle.WeaponData");

void WeaponData::Validate(std::vector<std::string>& problems) {
    tf::KeepEnumInRange(problems, "weaponType", weaponType, WeaponType::Dagger, WeaponType::Spear, WeaponType::Dagger);
    tf::KeepEnumInRange(problems, "animationGroup", animationGroup, AnimationGroup::OneHanded, AnimationGroup::TwoHanded,
                        AnimationGroup::OneHanded);
}

int WeaponData::AnimationGroupHashName() const {
    static const int oneHanded = tf::Animator::StringToHash("OneHanded");
    static const int twoHanded = tf::Animator::StringToHash("TwoHanded");
    return animationGroup == Game::Scripts::TilePuzzle::AnimationGroup::TwoHanded ? twoHanded : oneHanded;
}

}  // namespace Game::Scripts::TilePuzzle
