// UiPool: a pool of UI objects keyed by template. It hands out deactivated instances again instead of
// making new ones, names every instance "<template> |<n>" so a returned object finds its pool again,
// and can make instances ahead of use. The instances live under one container per template, below
// the pool's object; nothing the pool made is ever destroyed by it.
//   GameObject* coin = pool->Create(coinTemplate, feedbackLayer);   // "Coin |0", "Coin |1", ...
//   pool->RemoveIn(coin, 0.8f);                                      // back to the pool later
// Template names must not contain "|" (the instance's name would no longer lead back to it).
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace MorvalenTools::Menus::Utils {

class UiPool final : public tf::Behaviour {
public:
    struct PoolData {
        std::string Name;
        tf::Ref<tf::GameObject> Prefab;
        std::deque<tf::Ref<tf::GameObject>> Destroyed;  // inactive, oldest first
        std::vector<tf::Ref<tf::GameObject>> Alive;
        tf::Ref<tf::GameObject> Parent;
        bool CanRecycle() const { return !Destroyed.empty(); }
        int NextIndex() const { return static_cast<int>(Destroyed.size() + Alive.size()); }
    };
    struct PrewarmPoolData {
        tf::Ref<tf::GameObject> Prefab;
        int Count = 0;
        template <class V> void Fields(V& v) { v("Prefab", Prefab); v("Count", Count); }
    };

    tf::GameObject* Create(tf::GameObject* prefab);
    tf::GameObject* Create(tf::GameObject* prefab, const tf::Vector3& position, const tf::Quaternion& rotation);
    tf::GameObject* Create(tf::GameObject* prefab, tf::Transform* parent);
    bool PoolExists(const tf::GameObject* prefab) const { return _pools.count(prefab) > 0; }
    void CreatePool(tf::GameObject* prefab);
    bool Remove(tf::GameObject* gameObj, tf::GameObject* prefab);
    bool Remove(tf::GameObject* gameObj);
    // Remove(gameObj) after inTime seconds of game time.
    void RemoveIn(tf::GameObject* gameObj, float inTime);
    // The text before the first "|" of an instance name, without its last character.
    static std::string GetPrefabName(std::string_view name);
    void PrewarmPool(const PrewarmPoolData& prewarm) { PrewarmPool(prewarm.Prefab.get(), prewarm.Count); }
    void PrewarmPool(tf::GameObject* prefab, int count);

    const PoolData* Pool(const tf::GameObject* prefab) const;

private:
    tf::GameObject* Take(tf::GameObject* prefab, tf::Transform* parent);
    tf::Routine RemoveLater(tf::Ref<tf::GameObject> gameObj, float inTime);

    std::map<const tf::GameObject*, PoolData> _pools;
    std::unordered_map<std::string, tf::GameObject*> _prefabByNames;
};

}  // namespace MorvalenTools::Menus::Utils
