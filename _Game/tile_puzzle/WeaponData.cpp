#include "_Game/tile_puzzle/WeaponData.h"

#include "engine/animation/Animator.h"
#include "engine/assets/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldChecks.h"
#include "engine/reflect/TypeRegistry.h"

namespace Game::Scripts::TilePuzzle {

TF_REGISTER_TYPE(WeaponData, "WeaponData", "_Game.Scripts.TilePuzzle.WeaponData");

namespace {
// A picture is decoded only when a puzzle shows it; the content check decodes each one now, so that a
// file whose header reads but whose pixels do not is found before a player deals it.
void CheckPictureDecodes(tf::Asset& asset, std::vector<std::string>& problems) {
    auto* weapon = dynamic_cast<WeaponData*>(&asset);
    tf::Texture2D* picture = weapon ? weapon->Texture() : nullptr;
    if (!picture || picture->pixelsLoaded()) return;
    std::string why;
    tf::LogCapture quiet;  // the reason is the problem; the decoder's own error line is not needed
    if (!picture->Prefetch(&why)) problems.push_back("texture: " + weapon->texture.path() + ": " + why);
    picture->ReleasePixels();
}
[[maybe_unused]] const bool kPictureRule = (tf::AddContentRule(&CheckPictureDecodes), true);
}  // namespace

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
