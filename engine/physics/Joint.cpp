/*
 * Ties a joint component to its record in the physics world: OnEnable adds it, OnDisable and the
 * destructor remove it. The setters store their value first and then report it, either as a limit
 * change or as a reconnect. These reports go through ModuleOf, which gives null for a joint
 * without a record, so fields can be set before the joint is enabled.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(Joint, "Joint");

namespace {
PhysicsModule* ModuleOf(JointId id) { return id ? PhysicsModule::Current() : nullptr; }
}  // namespace

Joint::~Joint() {
    if (auto* m = ModuleOf(id_)) m->Remove(*this);
}

void Joint::OnEnable() {
    if (auto* m = PhysicsModule::Current()) m->Add(*this);
}

void Joint::OnDisable() {
    if (auto* m = ModuleOf(id_)) m->Remove(*this);
}

void Joint::LimitsChanged() {
    if (auto* m = ModuleOf(id_)) m->Changed(*this, true);
}

void Joint::Reconnect() {
    if (auto* m = ModuleOf(id_)) m->Changed(*this, false);
}

void Joint::DriveChanged() {
    if (auto* m = ModuleOf(id_)) m->DriveChanged(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    Reconnect();
}
void Joint::SetAnchor(const Vector3& a) {
    anchor_ = a;
    Reconnect();
}
void Joint::SetAxis(const Vector3& a) {
    axis_ = a;
    Reconnect();
}
void Joint::SetSecondaryAxis(const Vector3& a) {
    secondaryAxis_ = a;
    Reconnect();
}
void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    // Takes the limits path rather than Reconnect, so switching collision keeps the rest pose.
    LimitsChanged();
}

bool Joint::isConnected() const {
    auto* m = ModuleOf(id_);
    if (!m) return false;
    m->Sync();
    return m->world().IsConnected(id_);
}

}  // namespace tf
