// PhysicsWorld: scene queries. The broadphase finds candidates nearest first; ShapeQuery gives the
// exact answer for each collider, so results do not depend on contact margins.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace tf {
namespace {

constexpr float kFarAway = 1e6f;  // the longest cast, for "no limit"

// Makes the direction unit length, so that distances are in world units however long the caller's
// vector was: (0,0,5) with an infinite limit gives d = (0,0,1) and length 1e6. The negated
// comparisons also turn away NaN, and a zero direction or distance fails before anything is
// divided.
bool CastSetup(const Vector3& direction, float maxDistance, Vector3& d, float& length) {
    float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0) || std::isnan(maxDistance)) return false;
    d = direction / len;
    length = std::min(maxDistance, kFarAway);
    return true;
}

// Without a layer table every collider counts as layer 0. The range check comes before the shift,
// which is undefined for a negative layer or one of 32 and above; layer 3 needs the mask bit with
// value 8.
bool Accepts(const ColliderRec& r, const QueryFilter& f, const ColliderLayers* layers) {
    if (r.trigger && !f.triggers) return false;
    int layer = layers ? layers->LayerOf(r.id) : 0;
    return layer >= 0 && layer < 32 && (f.layerMask & (1 << layer)) != 0;
}

}  // namespace

// Calls f(rec, pose) for every collider of a Bullet object.
template <class F>
void PhysicsWorld::Impl::ForEachColliderOf(const btCollisionObject* o, F&& f) const {
    // The user index says which record type the user pointer holds, so it must be read before the
    // cast.
    switch (o->getUserIndex()) {
        case kStaticSolid:
        case kTrigger: f(*static_cast<ColliderRec*>(o->getUserPointer()), PoseOf(o->getWorldTransform())); break;
        case kBody: {
            auto* b = static_cast<BodyRec*>(o->getUserPointer());
            const btTransform& x = o->getWorldTransform();
            // In a compound each solid has its own offset from the body's frame; without one, the
            // shape sits directly in that frame.
            for (ColliderRec* s : b->solids) f(*s, b->compound ? PoseOf(x * s->local) : PoseOf(x));
            break;
        }
    }
}

// Walks the broadphase along a segment (its boxes grown by `grow` for swept spheres), nearest boxes
// first, skipping everything beyond `reach`, which the visitor may shorten as it finds hits.
template <class F>
void PhysicsWorld::Impl::AlongSegment(const Vector3& o, const Vector3& d, float length, float grow,
                                      const float& reach, F&& visit) {
    // Slab test without branches: a huge inverse stands in for an axis the segment runs along.
    Vector3 inv, lo0, hi0;
    // Folds the growth and the start point into one offset per axis, so each box test needs just
    // an add and a multiply.
    for (int i = 0; i < 3; ++i) {
        inv[i] = d[i] != 0 ? 1.f / d[i] : 1e30f;
        lo0[i] = -grow - o[i];
        hi0[i] = grow - o[i];
    }
    // Sets t to the distance at which the segment enters the grown box, or 0 if it starts inside.
    // Min and max sort the two faces for either sign of d. From x = 0 along +x, a box from 4 to 6
    // grown by 1 gives t0 = 3 and t1 = 7. On an axis with d = 0, a start between the faces gives
    // about -1e30 and 1e30, which limits nothing; a start outside gives two huge values of one
    // sign, and the test fails.
    auto enters = [&](const btDbvtVolume& v, float& t) {
        const btVector3 &lo = v.Mins(), &hi = v.Maxs();
        float t0 = 0, t1 = std::min(length, reach);
        for (int i = 0; i < 3; ++i) {
            float a = (static_cast<float>(lo[i]) + lo0[i]) * inv[i];
            float b = (static_cast<float>(hi[i]) + hi0[i]) * inv[i];
            t0 = std::max(t0, std::min(a, b));
            t1 = std::min(t1, std::max(a, b));
        }
        t = t0;
        return t0 <= t1;
    };
    // The broadphase keeps two trees and they are walked one after the other, so nearest first
    // holds within a tree but not across both. Visitors must therefore compare distances
    // themselves.
    for (const btDbvt& set : broadphase.m_sets) {
        float t;
        if (!set.m_root || !enters(set.m_root->volume, t)) continue;
        // The stack is a shared member, reused to avoid allocations, so a visitor must not start
        // another walk.
        walk.clear();
        walk.emplace_back(set.m_root, t);
        while (!walk.empty()) {
            auto [node, enter] = walk.back();
            walk.pop_back();
            // Reach may have shrunk since this node was pushed. A box entered exactly at reach is
            // still opened, so that ties can be settled by serial.
            if (enter > reach) continue;
            if (node->isleaf()) {
                visit(static_cast<const btCollisionObject*>(static_cast<btDbvtProxy*>(node->data)->m_clientObject));
                continue;
            }
            float ta, tb;
            bool a = enters(node->childs[0]->volume, ta), b = enters(node->childs[1]->volume, tb);
            if (a && b) {
                // The farther child is pushed first, so the nearer one is popped next and its hits
                // can cut off the other.
                bool firstNearer = ta <= tb;
                walk.emplace_back(node->childs[firstNearer ? 1 : 0], firstNearer ? tb : ta);
                walk.emplace_back(node->childs[firstNearer ? 0 : 1], firstNearer ? ta : tb);
            } else if (a) {
                walk.emplace_back(node->childs[0], ta);
            } else if (b) {
                walk.emplace_back(node->childs[1], tb);
            }
        }
    }
}

namespace {
// Calls hit(rec, RayHit) for every accepted collider the ray meets within `length`; `reach` (updated
// by the caller) shortens the exact tests once something nearer was found.
template <class H>
void CastRay(PhysicsWorld::Impl& m, const ColliderLayers* layers, const Vector3& o, const Vector3& d, float length,
             const QueryFilter& filter, const float& reach, H&& hit) {
    m.AlongSegment(o, d, length, 0, reach, [&](const btCollisionObject* obj) {
        m.ForEachColliderOf(obj, [&](ColliderRec& r, const PhysicsPose& pose) {
            if (!Accepts(r, filter, layers)) return;
            // Moves the ray into the collider's frame. Rotation and translation keep lengths, so t
            // holds in the world as well and just the normal has to be turned back.
            Quaternion inv = Quaternion::Inverse(pose.rotation);
            float t;
            Vector3 n;
            if (!ShapeQuery::Ray(r.dims, inv * (o - pose.position), inv * d, reach, t, n)) return;
            hit(r, RayHit{o + d * t, pose.rotation * n, t, r.id});
        });
    });
}
}  // namespace

// Finds the nearest hit; at equal distance the collider created first wins, whatever the tree
// order. Each hit shortens reach, which the walk and the exact test read by reference: after hits
// at 7 and then 4, a box entered at 5 is skipped.
std::optional<RayHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, const QueryFilter& filter) {
    Vector3 d;
    float length;
    if (!CastSetup(ray.direction, maxDistance, d, length)) return std::nullopt;
    Impl& m = *impl_;
    m.PrepareQuery();
    std::optional<RayHit> best;
    std::uint64_t bestSerial = 0;
    float reach = length;
    CastRay(m, layers_, ray.origin, d, length, filter, reach, [&](ColliderRec& r, const RayHit& h) {
        if (best && (h.distance > best->distance || (h.distance == best->distance && r.serial > bestSerial))) return;
        best = h;
        bestSerial = r.serial;
        reach = h.distance;
    });
    return best;
}

// Returns the number of hits found, which can be more than out holds: 5 hits with room for 3
// writes the nearest 3 and returns 5. An empty span just counts.
int PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, const QueryFilter& filter, std::span<RayHit> out) {
    Vector3 d;
    float length;
    if (!CastSetup(ray.direction, maxDistance, d, length)) return 0;
    Impl& m = *impl_;
    m.PrepareQuery();
    m.hits.clear();
    // Passes the fixed length as reach, because shortening it would lose the farther hits.
    CastRay(m, layers_, ray.origin, d, length, filter, length,
            [&](ColliderRec& r, const RayHit& h) { m.hits.emplace_back(r.serial, h); });
    std::sort(m.hits.begin(), m.hits.end(), [](const auto& a, const auto& b) {
        return a.second.distance != b.second.distance ? a.second.distance < b.second.distance : a.first < b.first;
    });
    const std::size_t n = std::min(out.size(), m.hits.size());
    for (std::size_t i = 0; i < n; ++i) out[i] = m.hits[i].second;
    return static_cast<int>(m.hits.size());
}

std::optional<RayHit> PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance,
                                               const QueryFilter& filter) {
    Vector3 d;
    float length;
    if (!CastSetup(ray.direction, maxDistance, d, length) || !(radius >= 0)) return std::nullopt;
    Impl& m = *impl_;
    m.PrepareQuery();
    const Vector3 o = ray.origin;
    std::optional<RayHit> best;
    std::uint64_t bestSerial = 0;
    float reach = length;
    // Growing the boxes by the radius turns the sphere's path into a plain segment for the walk;
    // SphereSweep then tests the real shape.
    m.AlongSegment(o, d, length, radius, reach, [&](const btCollisionObject* obj) {
        m.ForEachColliderOf(obj, [&](ColliderRec& r, const PhysicsPose& pose) {
            if (!Accepts(r, filter, layers_)) return;
            Quaternion inv = Quaternion::Inverse(pose.rotation);
            float t;
            Vector3 p, n;
            if (!ShapeQuery::SphereSweep(r.dims, inv * (o - pose.position), inv * d, radius, reach, t, p, n)) return;
            // Same tie rule as in Raycast: the lower serial wins at equal distance.
            if (best && (t > best->distance || (t == best->distance && r.serial > bestSerial))) return;
            best = RayHit{pose.position + pose.rotation * p, pose.rotation * n, t, r.id};
            bestSerial = r.serial;
            reach = t;
        });
    });
    return best;
}

int PhysicsWorld::OverlapSphere(const Vector3& position, float radius, const QueryFilter& filter,
                                std::span<ColliderId> out) {
    if (!(radius >= 0)) return 0;
    Impl& m = *impl_;
    m.PrepareQuery();
    m.overlaps.clear();
    auto visit = [&](const btCollisionObject* obj) {
        m.ForEachColliderOf(obj, [&](ColliderRec& r, const PhysicsPose& pose) {
            if (!Accepts(r, filter, layers_)) return;
            // The broadphase query uses the box around the sphere, so its corners must be trimmed
            // here: with radius 1, a point at (0.9,0.9,0.9) is inside the box but about 1.56 away.
            // A collider exactly at the radius counts.
            if (ShapeQuery::Distance(r.dims, Quaternion::Inverse(pose.rotation) * (position - pose.position)) <= radius)
                m.overlaps.emplace_back(r.serial, r.id);
        });
    };
    struct Callback final : btBroadphaseAabbCallback {
        decltype(visit)* f;
        bool process(const btBroadphaseProxy* proxy) override {
            (*f)(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } cb;
    cb.f = &visit;
    m.broadphase.aabbTest(Bt(position - Vector3(radius)), Bt(position + Vector3(radius)), cb);
    // Sorting by serial gives creation order and puts repeats of one collider side by side, which
    // unique needs to drop them.
    std::sort(m.overlaps.begin(), m.overlaps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m.overlaps.erase(std::unique(m.overlaps.begin(), m.overlaps.end(),
                                 [](const auto& a, const auto& b) { return a.first == b.first; }),
                     m.overlaps.end());
    const std::size_t n = std::min(out.size(), m.overlaps.size());
    for (std::size_t i = 0; i < n; ++i) out[i] = m.overlaps[i].second;
    // The full count, even when out was too short to take every id.
    return static_cast<int>(m.overlaps.size());
}

}  // namespace tf
