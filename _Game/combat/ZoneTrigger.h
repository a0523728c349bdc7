// ZoneTrigger: one combat zone of a level: a trigger volume on the track and the enemies that belong to
// it (`fighters`, filled in the scene by references). The running player entering it starts the zone's
// fight once; each defeat moves the level-wide progression; the last defeat sends the player on, or
// wins the level when the zone is final: the saved level goes up at once and the victory menu shows 2 s
// later, its dismissal reloading the game on the next level.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"

#include <vector>

namespace tf {
class BoxCollider;
}

namespace Game::Scripts::Combat {

class Enemy;
class Fighter;

class ZoneTrigger final : public tf::Behaviour {
public:
    static constexpr float kVictoryMenuDelay = 2.f;

    std::vector<tf::Ref<Enemy>> fighters;
    tf::Ref<tf::BoxCollider> bounds;
    bool isFinalZone = false;

    std::vector<tf::Ref<Enemy>>& Enemies() { return fighters; }
    bool IsTriggered() const { return _triggered; }
    static void ResetEnemyCount();
    static int EnemyCount() { return _enemyCount; }
    static int EnemyDefeated() { return _enemyDefeated; }

    template <class V> void Fields(V& v) { v("fighters", fighters); v("bounds", bounds); v("isFinalZone", isFinalZone); }
    void Visit(tf::FieldVisitor& visitor) override;  // out of line: the referenced classes stay forward-declared

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(tf::Collider& other) override;

private:
    void OnFighterDefeated(Fighter& fighter);
    void LevelComplete();

    bool _triggered = false;
    std::vector<tf::Ref<Enemy>> _subscribed;
    static inline int _enemyCount = 0;
    static inline int _enemyDefeated = 0;
};

}  // namespace Game::Scripts::Combat
