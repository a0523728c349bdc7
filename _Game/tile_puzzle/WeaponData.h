// WeaponData: one weapon — its picture (the puzzle image), its hand-held models, its damage, its kind
// and its attack-animation set. Authored as Data/Weapons/<Name>.json; shared by the puzzle, the saves
// and the fight. `damage` is overwritten at run time by SetLevel (never saved).
#pragma once

#include "_Game/tile_puzzle/WeaponType.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/Prefab.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>
#include <vector>

namespace Game::Scripts::TilePuzzle {

class WeaponData : public tf::Asset {
public:
    // The weapon's picture, cut into the puzzle ("Art/Weapons/Axe1": _Game/Art/Weapons/Axe1.png).
    tf::AssetRef<tf::Texture2D> texture;
    // Templates of the models put in the player's hands; the left one only for daggers.
    tf::AssetRef<tf::Prefab> rightHandWeapon;
    tf::AssetRef<tf::Prefab> leftHandWeapon;
    float damage = 1;
    Game::Scripts::TilePuzzle::WeaponType weaponType = Game::Scripts::TilePuzzle::WeaponType::Dagger;
    Game::Scripts::TilePuzzle::AnimationGroup animationGroup = Game::Scripts::TilePuzzle::AnimationGroup::OneHanded;

    tf::Texture2D* Texture() const { return texture.get(); }
    std::shared_ptr<tf::Texture2D> TextureAsset() const { return texture.asset(); }
    // Gives a definition made at run time its picture.
    void SetTexture(std::shared_ptr<tf::Texture2D> picture) { texture.Set(std::move(picture)); }
    const tf::AssetRef<tf::Prefab>& RightHandWeapon() const { return rightHandWeapon; }
    const tf::AssetRef<tf::Prefab>& LeftHandWeapon() const { return leftHandWeapon; }
    float Damage() const { return damage; }
    Game::Scripts::TilePuzzle::WeaponType WeaponType() const { return weaponType; }
    Game::Scripts::TilePuzzle::AnimationGroup AnimationGroup() const { return animationGroup; }

    // The damage of a weapon dealt for a harder picture: the puzzle level itself.
    void SetLevel(int level) { damage = static_cast<float>(level); }
    // The animator parameter of the weapon's attack set: "TwoHanded" or "OneHanded".
    int AnimationGroupHashName() const;

    template <class V>
    void Fields(V& v) {
        v("texture", texture);
        v("rightHandWeapon", rightHandWeapon);
        v("leftHandWeapon", leftHandWeapon);
        v("damage", damage);
        v("weaponType", weaponType);
        v("animationGroup", animationGroup);
    }
    TF_VISIT_FIELDS

    // The kind and the animation set are enums authored as numbers.
    void Validate(std::vector<std::string>& problems);
};

}  // namespace Game::Scripts::TilePuzzle
