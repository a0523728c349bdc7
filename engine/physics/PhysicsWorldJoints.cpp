// PhysicsWorld: joints between bodies (or a body and the world), their rest poses and drives.
#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <cmath>

namespace tf {

// Takes the constraint out of the world before freeing it, because the Bullet world holds a plain
// pointer to it. haveRest and restB stay as they are, so a later TryConnect rebuilds the joint
// around the same rest pose.
void PhysicsWorld::Impl::Disconnect(JointRec& j) {
    if (j.constraint) world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = j.b = nullptr;
    j.pending = true;
}

// Builds the constraint once its bodies are in the world and not waiting to be rebuilt; until then
// it returns with pending still set. An empty d.b ties a to the world, but a d.b that names a
// removed body is refused, as is a joint from a body to itself.
void PhysicsWorld::Impl::TryConnect(JointRec& j) {
    const JointDesc& d = j.desc;
    BodyRec* a = bodies.Get(d.a);
    BodyRec* b = d.b ? bodies.Get(d.b) : nullptr;
    if (!a || !a->inWorld || a->dirty || a == b || (d.b && (!b || !b->inWorld || b->dirty))) return;

    const PhysicsPose pa = PivotNow(*a);
    Vector3 x = Vec::Normalized(d.axis);
    if (glm::length(x) == 0) x = Vec3::right;
    // Takes away the part of the secondary axis that lies along x, leaving y perpendicular: x =
    // (1,0,0) and (1,1,0) give (0,1,0).
    Vector3 y = d.secondaryAxis - x * glm::dot(d.secondaryAxis, x);
    // A secondary axis that is zero or parallel to x leaves nothing to normalize, so up or forward
    // stands in, whichever is well away from x.
    if (glm::length(y) < 1e-6f) y = std::fabs(x.y) < 0.9f ? Vec3::up - x * x.y : Vec3::forward - x * x.z;
    y = glm::normalize(y);
    Vector3 z = glm::cross(x, y);
    // Bullet's hinge turns about the frame's z axis; the cone twists about x.
    Vector3 c0 = x, c1 = y, c2 = z;
    // This cyclic shift puts the joint axis on z and keeps the basis right-handed, so it is still
    // a pure rotation.
    if (d.kind == JointKind::Hinge) c0 = y, c1 = z, c2 = x;
    // The matrix is filled row by row, which makes c0, c1 and c2 its columns.
    btMatrix3x3 basis(c0.x, c1.x, c2.x, c0.y, c1.y, c2.y, c0.z, c1.z, c2.z);
    btTransform framePivotA(basis, Bt(d.anchor));
    // The rest pose is taken at the first connection. Rebuilds reuse it, so limits still count
    // from that pose even if the bodies have moved since.
    if (!j.haveRest) {
        btTransform worldFrame = Bt(pa) * framePivotA;
        j.restB = b ? Bt(PivotNow(*b)).inverse() * worldFrame : worldFrame;
        j.haveRest = true;
    }
    // Bullet measures constraint frames from the centre of mass. Pivot and body frames share a
    // rotation, so subtracting com is enough: com (0,1,0) and anchor (0,3,0) give (0,2,0).
    btTransform frameA = btTransform(btQuaternion::getIdentity(), -Bt(a->com)) * framePivotA;
    btTransform frameB = b ? btTransform(btQuaternion::getIdentity(), -Bt(b->com)) * j.restB : j.restB;
    btRigidBody& ra = *a->body;
    btRigidBody& rbB = b ? *b->body : btTypedConstraint::getFixedBody();

    switch (d.kind) {
        case JointKind::Hinge: {
            auto c = std::make_unique<btHingeConstraint>(ra, rbB, frameA, frameB, false);
            if (d.useLimits) c->setLimit(d.limitMin * Mathf::Deg2Rad, d.limitMax * Mathf::Deg2Rad);
            j.constraint = std::move(c);
            break;
        }
        case JointKind::ConeTwist: {
            auto c = std::make_unique<btConeTwistConstraint>(ra, rbB, frameA, frameB);
            c->setLimit(d.swingLimitZ * Mathf::Deg2Rad, d.swingLimitY * Mathf::Deg2Rad, d.twistLimit * Mathf::Deg2Rad);
            j.constraint = std::move(c);
            break;
        }
        case JointKind::SixDof: {
            // The rotation order must match matrixToEulerXYZ in ApplyDrive, or drive targets would
            // land on the wrong angles.
            auto c = std::make_unique<btGeneric6DofSpring2Constraint>(ra, rbB, frameA, frameB, RO_XYZ);
            c->setLinearLowerLimit(Bt(d.linearLower));
            c->setLinearUpperLimit(Bt(d.linearUpper));
            c->setAngularLowerLimit(Bt(d.angularLower * Mathf::Deg2Rad));
            c->setAngularUpperLimit(Bt(d.angularUpper * Mathf::Deg2Rad));
            j.constraint = std::move(c);
            break;
        }
    }
    if (d.solverIterations > 0) j.constraint->setOverrideNumSolverIterations(d.solverIterations);
    // Bullet's flag means "disable collisions between the linked bodies", hence the negation.
    world.addConstraint(j.constraint.get(), !d.enableCollision);
    j.a = a;
    j.b = b;
    j.pending = false;
    ApplyDrive(j);
    // A sleeping body would not respond to the new constraint, so both ends are woken.
    ra.activate(true);
    if (b) b->body->activate(true);
}

void PhysicsWorld::Impl::ApplyDrive(JointRec& j) {
    if (!j.constraint || j.desc.kind != JointKind::SixDof) return;
    auto& c = static_cast<btGeneric6DofSpring2Constraint&>(*j.constraint);
    const JointDrive& drive = j.desc.drive;
    const bool on = drive.stiffness > 0;
    btVector3 target(0, 0, 0);
    if (on) btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(Bt(drive.target)), target);
    for (int i = 0; i < 3; ++i) {
        // Axes 0 to 2 are linear and 3 to 5 angular, so i = 1 sets axis 4. Without stiffness the
        // three springs are off, whatever the damping.
        c.enableSpring(3 + i, on);
        if (!on) continue;
        c.setStiffness(3 + i, drive.stiffness);
        c.setDamping(3 + i, drive.damping);
        c.setEquilibriumPoint(3 + i, target[i]);
    }
}

// ---- the joint records ----------------------------------------------------------------------------

JointId PhysicsWorld::CreateJoint(const JointDesc& desc) {
    Impl& m = *impl_;
    JointId id;
    JointRec& j = m.joints.Add(id);
    j.desc = desc;
    m.dirty = true;
    return id;
}

void PhysicsWorld::DestroyJoint(JointId id) {
    JointRec* j = impl_->joints.Get(id);
    if (!j) return;
    impl_->Disconnect(*j);
    impl_->joints.Remove(id);
}

void PhysicsWorld::SetJoint(JointId id, const JointDesc& desc, bool keepRestPose) {
    JointRec* j = impl_->joints.Get(id);
    if (!j) return;
    impl_->Disconnect(*j);
    j->desc = desc;
    // Without keepRestPose the next connection takes the bodies' poses at that time as the new
    // rest.
    if (!keepRestPose) j->haveRest = false;
    impl_->dirty = true;
}

void PhysicsWorld::SetJointDrive(JointId id, const JointDrive& drive) {
    JointRec* j = impl_->joints.Get(id);
    if (!j) return;
    j->desc.drive = drive;
    // A live constraint is changed in place; for a pending joint the stored drive is applied by
    // TryConnect.
    impl_->ApplyDrive(*j);
    if (j->a && j->a->inWorld) j->a->body->activate(true);
    if (j->b && j->b->inWorld) j->b->body->activate(true);
}

bool PhysicsWorld::IsConnected(JointId id) {
    impl_->Flush();
    JointRec* j = impl_->joints.Get(id);
    return j && j->constraint;
}

float PhysicsWorld::HingeAngle(JointId id) {
    impl_->Flush();
    JointRec* j = impl_->joints.Get(id);
    // The cast relies on the kind check: SetJoint drops the constraint before replacing desc, so
    // the two agree.
    if (!j || !j->constraint || j->desc.kind != JointKind::Hinge) return 0;
    return static_cast<btHingeConstraint*>(j->constraint.get())->getHingeAngle() * Mathf::Rad2Deg;
}

}  // namespace tf
