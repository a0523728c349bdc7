#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace tf {

Vector3 Physics::gravity() {
    auto* w = PhysicsWorld::Instance();
    return w ? w->gravity() : Vector3(0, -9.81f, 0);
}
void Physics::SetGravity(const Vector3& g) {
    if (auto* w = PhysicsWorld::Instance()) w->SetGravity(g);
}
bool Physics::queriesHitTriggers() {
    auto* w = PhysicsWorld::Instance();
    return w && w->queriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool hit) {
    if (auto* w = PhysicsWorld::Instance()) w->SetQueriesHitTriggers(hit);
}

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction triggers) {
    auto* w = PhysicsWorld::Instance();
    if (!w) return std::nullopt;
    Ray ray;
    ray.origin = origin;
    ray.direction = direction;  // the world normalises it (and refuses a zero one)
    return w->Raycast(ray, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                           QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    auto* w = PhysicsWorld::Instance();
    return w ? w->RaycastAll(ray, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

std::optional<RaycastHit> Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    auto* w = PhysicsWorld::Instance();
    if (!w) return std::nullopt;
    Ray ray;
    ray.origin = origin;
    ray.direction = direction;
    return w->SphereCast(ray, radius, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    auto* w = PhysicsWorld::Instance();
    return w ? w->OverlapSphere(position, radius, layerMask, triggers) : std::vector<Collider*>{};
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

void Physics::SyncTransforms() {
    if (auto* w = PhysicsWorld::Existing()) w->SyncTransforms();
}

void Physics::Simulate(float seconds) {
    if (auto* w = PhysicsWorld::Instance()) w->Step(seconds);
}

}  // namespace tf
