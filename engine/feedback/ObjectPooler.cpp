/*
 * Pools instances of one template, using each object's own active flag as the record of whether it
 * is in use.
 */
#include "engine/feedback/ObjectPooler.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace tf {

TF_REGISTER_TYPE(ObjectPooler, "ObjectPooler");

void ObjectPooler::Awake() {
    pooled_.reserve(static_cast<std::size_t>(std::max(poolSize, 0)));
    for (int i = 0; i < poolSize; ++i)
        if (!Grow()) break;
}

GameObject* ObjectPooler::Grow() {
    if (!objectToPool.get()) {
        Log::Error("[ObjectPooler] " + gameObject()->name() + " has no object to pool");
        return nullptr;
    }
    GameObject* go = Instantiate(objectToPool, transform());
    if (!go) return nullptr;
    go->SetActive(false);
    pooled_.emplace_back(go);
    return go;
}

GameObject* ObjectPooler::GetPooledGameObject() {
    // Instances destroyed elsewhere leave null references, which must go before the loop below
    // dereferences each entry.
    std::erase_if(pooled_, [](const Ref<GameObject>& g) { return !g; });
    // Nothing marks the result as taken: a second call before the caller activates it returns the
    // same instance.
    for (const auto& g : pooled_)
        if (!g->activeSelf()) return g.get();
    return Grow();
}

void ObjectPooler::ReturnAll() {
    for (const auto& g : pooled_)
        if (g) g->SetActive(false);
}

}  // namespace tf
