// Joint: holds the Rigidbody on its object to `connectedBody` (or to a fixed point in the world when
// that is empty), at `anchor` in the object's local space. The joint's frame there has its x axis along
// `axis` and its y axis along `secondaryAxis` (made perpendicular); the limits of each kind of joint
// are measured in that frame, from the pose the two bodies had when the joint first connected.
// The joint connects when both bodies are in the world and lets go while either is out of it.
// Joined bodies do not collide with each other unless enableCollision is set.
// The joint holds the id of its record in the PhysicsModule's world and pushes its frame and limits
// there when they change.
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"

namespace tf {

class Rigidbody;
class PhysicsModule;

class Joint : public Behaviour {
public:
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);
    Vector3 anchor() const { return anchor_; }
    void SetAnchor(const Vector3& a);
    Vector3 axis() const { return axis_; }
    void SetAxis(const Vector3& a);
    Vector3 secondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(const Vector3& a);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    // True while the constraint is live in the world.
    bool isConnected() const;
    // The world's record while the joint is in it (empty otherwise).
    JointId physicsId() const { return id_; }

    virtual JointKind kind() const = 0;

    template <class V>
    void Fields(V& v) {
        v("connectedBody", connectedBody_);
        v("anchor", anchor_);
        v("axis", axis_);
        v("secondaryAxis", secondaryAxis_);
        v("enableCollision", enableCollision_);
    }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The limits changed: the world rebuilds the constraint (keeping the rest pose).
    void LimitsChanged();
    // The frame or the bodies changed: the world rebuilds the constraint from the current poses.
    void Reconnect();
    // The drive changed: the constraint keeps going, its bodies wake.
    void DriveChanged();

private:
    friend class PhysicsModule;
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_{0};
    Vector3 axis_{1, 0, 0};
    Vector3 secondaryAxis_{0, 1, 0};
    bool enableCollision_ = false;
    JointId id_;
};

}  // namespace tf
