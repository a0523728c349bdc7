// ObjectPooler: the feedback package's simple pool of one template. It hands out an inactive instance
// (its caller activates it; deactivating it gives it back) and makes a new one when every instance is
// in use, so the pool grows to the largest number used at once and never shrinks. Instances live under
// the pooler's object, `poolSize` of them made inactive when it wakes.
//   {"$type": "ObjectPooler", "objectToPool": "Prefabs/Menus/RewardBurst", "poolSize": 4}
//   GameObject* burst = pooler->GetPooledGameObject();  ...  burst->SetActive(true);
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Prefab.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"

#include <vector>

namespace tf {

class ObjectPooler final : public Behaviour {
public:
    AssetRef<Prefab> objectToPool;
    int poolSize = 4;

    template <class V> void Fields(V& v) { v("objectToPool", objectToPool); v("poolSize", poolSize); }
    TF_VISIT_FIELDS

    // The oldest inactive instance, or a new inactive one; null (logged) without a template.
    GameObject* GetPooledGameObject();
    // Every instance made so far, in use or not.
    const std::vector<Ref<GameObject>>& PooledObjects() const { return pooled_; }
    // Deactivates every instance: all of them are back in the pool.
    void ReturnAll();

    void Awake() override;

private:
    GameObject* Grow();
    std::vector<Ref<GameObject>> pooled_;
};

}  // namespace tf
