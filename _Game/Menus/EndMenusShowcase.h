// EndMenusShowcase: drives the EndMenus scene, where the end-of-level screens can be seen together. The
// victory menu shows first; its button brings the defeat menu and the defeat button the victory menu
// again. Meanwhile the currency counter takes coins flying in from the play field, reward bursts fly
// from seams of an imagined puzzle at the top to the hero's place (a whole picture every fourth time),
// and the gear opens the options panel.
//   {"$type": "EndMenusShowcase", "hero": [0.5, 0.3], "burstEvery": 1.4, "coinEvery": 0.9}
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/routine/Routine.h"

namespace Menus {

class EndMenusShowcase final : public tf::Behaviour {
public:
    tf::Vector2 hero{0.5f, 0.3f};  // viewport point the bursts fly to
    float heroDepth = 8;           // metres in front of the camera
    float firstDelay = 0.4f;       // real seconds
    float burstEvery = 1.4f;
    float coinEvery = 0.9f;
    bool playEffects = true;

    template <class V> void Fields(V& v) {
        v("hero", hero); v("heroDepth", heroDepth); v("firstDelay", firstDelay); v("burstEvery", burstEvery);
        v("coinEvery", coinEvery); v("playEffects", playEffects);
    }
    TF_VISIT_FIELDS

    // Shows the victory menu; hiding it brings the defeat menu, and back.
    void ShowVictory();
    void ShowDefeat();
    int Rounds() const { return rounds_; }

    void Start() override;

private:
    tf::Routine Bursts();
    tf::Routine Coins();
    tf::Vector3 HeroWorld() const;
    int rounds_ = 0;
    float coins_ = 120;
};

}  // namespace Menus
