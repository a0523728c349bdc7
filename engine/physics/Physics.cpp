/*
 * Static front for scene queries and world settings that keeps no state of its own: each call
 * looks up the current PhysicsModule and does nothing, or returns a neutral result, when there is
 * none. A query first goes through Ready, which syncs the module, then turns its mask and trigger
 * choice into a QueryFilter and asks the world. The world answers with collider ids, which the
 * module maps back to Collider pointers. The NonAlloc forms borrow scratch buffers kept on the
 * module, so they share that storage from call to call.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsModule.h"

#include <algorithm>

namespace tf {
namespace {

// Collide takes triggers whatever the module's setting, UseGlobal follows that setting, and any
// other value leaves them out.
QueryFilter FilterOf(const PhysicsModule& m, int layerMask, QueryTriggerInteraction q) {
    return {layerMask, q == QueryTriggerInteraction::Collide ||
                           (q == QueryTriggerInteraction::UseGlobal && m.queriesHitTriggers())};
}

// A miss stays empty; a hit keeps its point, normal and distance, and only the collider id is
// translated.
std::optional<RaycastHit> HitOf(const PhysicsModule& m, const std::optional<RayHit>& h) {
    if (!h) return std::nullopt;
    return RaycastHit{h->point, h->normal, h->distance, m.ColliderOf(h->collider)};
}

// The module ready for a query: moved transforms pushed (those of the layers it looks at), changes built.
PhysicsModule* Ready(int layerMask) {
    // Null when no module is current, so callers must test the result before using it.
    auto* m = PhysicsModule::Current();
    if (m) m->Sync(layerMask);
    return m;
}

}  // namespace

Vector3 Physics::gravity() {
    auto* m = PhysicsModule::Current();
    // Without a module this is a fixed default, and a gravity set in that state is dropped rather
    // than remembered.
    return m ? m->world().gravity() : Vector3(0, -9.81f, 0);
}
void Physics::SetGravity(const Vector3& g) {
    if (auto* m = PhysicsModule::Current()) m->world().SetGravity(g);
}
bool Physics::queriesHitTriggers() {
    auto* m = PhysicsModule::Current();
    return m && m->queriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool hit) {
    if (auto* m = PhysicsModule::Current()) m->SetQueriesHitTriggers(hit);
}

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction triggers) {
    auto* m = Ready(layerMask);
    if (!m) return std::nullopt;
    Ray ray;
    ray.origin = origin;
    ray.direction = direction;  // the world normalises it (and refuses a zero one)
    return HitOf(*m, m->world().Raycast(ray, maxDistance, FilterOf(*m, layerMask, triggers)));
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                           QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    auto* m = Ready(layerMask);
    if (!m) return out;
    // Eight is only a first guess. The world returns the full number of hits even when the span is
    // too short: with 11 hits the first call returns 11, the buffer grows to 11 and the second
    // call fills it.
    std::vector<RayHit> hits(8);
    const QueryFilter filter = FilterOf(*m, layerMask, triggers);
    int n = m->world().RaycastAll(ray, maxDistance, filter, hits);
    if (n > static_cast<int>(hits.size())) {
        hits.resize(static_cast<std::size_t>(n));
        n = m->world().RaycastAll(ray, maxDistance, filter, hits);
    }
    // The dereference holds because HitOf is given an actual hit here, and it returns empty only
    // for an empty input.
    for (int i = 0; i < n; ++i) out.push_back(*HitOf(*m, hits[static_cast<std::size_t>(i)]));
    return out;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    auto* m = Ready(layerMask);
    if (!m || results.empty()) return 0;
    auto& scratch = m->hitScratch;
    // The scratch only grows, so repeated calls with the same buffer size stop allocating.
    if (scratch.size() < results.size()) scratch.resize(results.size());
    // The span is cut to the caller's size because the scratch may be longer after an earlier,
    // larger query.
    std::span<RayHit> hits(scratch.data(), results.size());
    // The world's count can exceed the span: 12 hits with room for 5 must give 5, or the loop
    // would run past both buffers.
    const int n = std::min(m->world().RaycastAll(ray, maxDistance, FilterOf(*m, layerMask, triggers), hits),
                           static_cast<int>(results.size()));
    for (int i = 0; i < n; ++i) results[static_cast<std::size_t>(i)] = *HitOf(*m, hits[static_cast<std::size_t>(i)]);
    return n;
}

std::optional<RaycastHit> Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    auto* m = Ready(layerMask);
    if (!m) return std::nullopt;
    Ray ray;
    ray.origin = origin;
    ray.direction = direction;
    return HitOf(*m, m->world().SphereCast(ray, radius, maxDistance, FilterOf(*m, layerMask, triggers)));
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    auto* m = Ready(layerMask);
    if (!m) return out;
    std::vector<ColliderId> ids(8);
    const QueryFilter filter = FilterOf(*m, layerMask, triggers);
    int n = m->world().OverlapSphere(position, radius, filter, ids);
    // Same two-pass scheme as RaycastAll: a count above the buffer size means the ids did not all
    // fit, so the query is repeated with enough room.
    if (n > static_cast<int>(ids.size())) {
        ids.resize(static_cast<std::size_t>(n));
        n = m->world().OverlapSphere(position, radius, filter, ids);
    }
    for (int i = 0; i < n; ++i) out.push_back(m->ColliderOf(ids[static_cast<std::size_t>(i)]));
    return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   int layerMask, QueryTriggerInteraction triggers) {
    auto* m = Ready(layerMask);
    if (!m || results.empty()) return 0;
    auto& scratch = m->idScratch;
    if (scratch.size() < results.size()) scratch.resize(results.size());
    std::span<ColliderId> ids(scratch.data(), results.size());
    // Clamped as in RaycastNonAlloc, so a return value equal to results.size() may mean that more
    // colliders overlap.
    const int n = std::min(m->world().OverlapSphere(position, radius, FilterOf(*m, layerMask, triggers), ids),
                           static_cast<int>(results.size()));
    for (int i = 0; i < n; ++i) results[static_cast<std::size_t>(i)] = m->ColliderOf(ids[static_cast<std::size_t>(i)]);
    return n;
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    auto* m = Ready(layerMask);
    if (!m) return false;
    // The empty span asks for no ids; the returned count alone tells whether anything overlaps.
    return m->world().OverlapSphere(position, radius, FilterOf(*m, layerMask, triggers), {}) > 0;
}

void Physics::SyncTransforms() {
    if (auto* m = PhysicsModule::Current()) m->Sync();
}

void Physics::Simulate(float seconds) {
    if (auto* m = PhysicsModule::Current()) m->Step(seconds);
}

}  // namespace tf
