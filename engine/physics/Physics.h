// Physics: world settings and scene queries, over the running engine's PhysicsModule (without one,
// queries find nothing). Queries see the colliders as they stand now (moved transforms are taken into
// account before each query); they skip triggers unless asked, and a cast that starts inside a
// collider does not report that collider. The NonAlloc forms write into the caller's buffer.
//   if (auto hit = Physics::Raycast(ray.origin, ray.direction, 100.f, LayerMask::GetMask("AnimationRig")))
//       hit->collider->CompareTag("Enemy");
#pragma once

#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <optional>
#include <span>
#include <vector>

namespace tf {

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // Whether queries with QueryTriggerInteraction::UseGlobal report triggers (false by default).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The nearest collider along the ray within maxDistance whose layer is in layerMask.
    static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                             float maxDistance = Mathf::Infinity,
                                             int layerMask = DefaultRaycastLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                                             int layerMask = DefaultRaycastLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // As RaycastAll, into `results`: the nearest results.size() hits; returns how many were written.
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                               int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Sweeps a sphere of `radius` from origin along direction: the first collider it touches.
    // Colliders the sphere already overlaps at the origin are not reported.
    static std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                                float maxDistance = Mathf::Infinity,
                                                int layerMask = DefaultRaycastLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, in the order they entered the world.
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius,
                                                int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Pushes moved transforms to the physics world now (queries and steps do it themselves).
    static void SyncTransforms();
    // Runs one physics step of `seconds` outside the frame loop (tools; the loop steps by itself).
    static void Simulate(float seconds);
};

}  // namespace tf
