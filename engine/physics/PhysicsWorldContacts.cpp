// PhysicsWorld: trigger contacts, gathered after each step into begin and end events.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace tf {

// Visits the pairs in order of their proxies' unique ids, so the callback's sequence does not
// depend on how the hashed cache happens to store them: (3,7), (1,9), (3,2) are visited as (1,9),
// (3,2), (3,7).
void SortedPairCache::processAllOverlappingPairs(btOverlapCallback* callback, btDispatcher* dispatcher,
                                                 const btDispatcherInfo& info) {
    if (!info.m_deterministicOverlappingPairs) {
        btHashedOverlappingPairCache::processAllOverlappingPairs(callback, dispatcher);
        return;
    }
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    order_.clear();
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphasePair& p = pairs[i];
        order_.push_back({p.m_pProxy0 ? p.m_pProxy0->m_uniqueId : -1, p.m_pProxy1 ? p.m_pProxy1->m_uniqueId : -1, i});
    }
    std::sort(order_.begin(), order_.end(), [](const Entry& a, const Entry& b) {
        return a.uid0 != b.uid0 ? a.uid0 < b.uid0 : a.uid1 < b.uid1;
    });
    // Pairs the callback drops go after the walk, which their removal would reorder.
    dropped_.clear();
    for (const Entry& e : order_) {
        btBroadphasePair& pair = pairs[e.index];
        if (callback->processOverlap(pair)) dropped_.emplace_back(pair.m_pProxy0, pair.m_pProxy1);
    }
    // Removal goes by proxies, not by the saved index: each removal may move another pair into the
    // freed slot.
    for (auto [a, b] : dropped_) removeOverlappingPair(a, b, dispatcher);
}

// Finds the record behind a Bullet object from its user index, which tells what type the user
// pointer has. For a compound body, `child` indexes `solids`, so both must keep the same order.
// Null means no collider could be named, and callers must skip it.
ColliderRec* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int child) const {
    switch (o->getUserIndex()) {
        case kStaticSolid:
        case kTrigger: return static_cast<ColliderRec*>(o->getUserPointer());
        case kBody: {
            auto* b = static_cast<BodyRec*>(o->getUserPointer());
            if (b->solids.empty()) return nullptr;
            // With a single shape the child index names no part and may be -1, so it is ignored.
            if (!b->compound) return b->solids[0];
            if (child >= 0 && child < static_cast<int>(b->solids.size()))
                return b->solids[static_cast<std::size_t>(child)];
            return nullptr;
        }
    }
    return nullptr;
}

// Compares this step's touching pairs with the last step's. If 1-2 and 1-3 touched before and 1-3
// and 1-4 touch now, 1-2 ended, 1-4 began and 1-3 is silent.
void PhysicsWorld::Impl::CollectTriggers() {
    events.clear();
    // Trigger contacts now touching (penetrating, not merely within the contact margin).
    now.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = pm->getBody0();
        const btCollisionObject* b = pm->getBody1();
        if (a->getUserIndex() != kTrigger && b->getUserIndex() != kTrigger) continue;
        const btManifoldPoint* touch = nullptr;
        for (int k = 0; k < pm->getNumContacts() && !touch; ++k)
            if (pm->getContactPoint(k).getDistance() <= 0) touch = &pm->getContactPoint(k);
        if (!touch) continue;
        ColliderRec* ca = ColliderOf(a, touch->m_index0);
        ColliderRec* cb = ColliderOf(b, touch->m_index1);
        if (!ca || !cb || ca == cb) continue;
        if (!ca->body && !cb->body) continue;
        if (ca->body && ca->body == cb->body) continue;  // parts of one body do not trigger each other
        // Lower serial first gives a pair one key; otherwise 2-5 and 5-2 would count as two.
        if (cb->serial < ca->serial) std::swap(ca, cb);
        now.push_back({ca->serial, cb->serial, ca->id, cb->id});
    }
    // Both `unique` and `set_difference` need sorted input. `touching` is sorted too, being an
    // earlier `now` from which erasing keeps the order.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    ended.clear();
    started.clear();
    std::set_difference(touching.begin(), touching.end(), now.begin(), now.end(), std::back_inserter(ended));
    std::set_difference(now.begin(), now.end(), touching.begin(), touching.end(), std::back_inserter(started));
    std::swap(touching, now);
    for (const TouchPair& p : ended) events.push_back({p.a, p.b, false});
    for (const TouchPair& p : started) events.push_back({p.a, p.b, true});
}

// Takes the pairs out of `touching`, so the next CollectTriggers reports no end for them. Partners
// are appended; the list is not cleared here.
void PhysicsWorld::Impl::EndContactsOf(const ColliderRec& r) {
    const ColliderId id = r.id;
    std::erase_if(touching, [&](const TouchPair& p) {
        if (p.a != id && p.b != id) return false;
        removedPartners.push_back(p.a == id ? p.b : p.a);
        return true;
    });
}

}  // namespace tf
