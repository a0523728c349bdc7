// Colliders: the shapes of the physics world. A collider belongs to the nearest enabled Rigidbody on its
// object or an ancestor and moves with it; without one it is static (it still follows its transform
// when moved, but nothing pushes it). Shapes follow the transform's scale. A trigger takes no contact
// and reports OnTriggerEnter / OnTriggerExit to the behaviours of both objects when it starts or stops
// touching another collider, provided at least one side belongs to a Rigidbody. Disabled colliders and
// colliders on inactive objects are not in the world at all: leaving it ends their contacts, and the
// colliders they touched get OnTriggerExit at once. The collider holds the id of its record in the
// PhysicsModule's world and pushes its shape there when it changes.
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"

#include <optional>

namespace tf {

class Rigidbody;
class PhysicsModule;

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Centre of the shape in the collider's local space (scaled with it).
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);

    // The Rigidbody this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    // Casts a ray against this collider only (its current transform); triggers count, other colliders
    // are ignored. A ray that starts inside the shape does not hit it.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;

    // The world's record while the collider is in it (empty otherwise).
    ColliderId physicsId() const { return id_; }

    virtual ColliderShape shapeKind() const = 0;

    template <class V>
    void Fields(V& v) {
        v("isTrigger", isTrigger_);
        v("center", center_);
    }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Tells the world that the shape's description changed.
    void ShapeChanged();

private:
    friend class PhysicsModule;
    bool isTrigger_ = false;
    Vector3 center_{0};
    ColliderId id_;
};

}  // namespace tf
