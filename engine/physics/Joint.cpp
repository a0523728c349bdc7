#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(Joint, "Joint");

Joint::~Joint() {
    if (rec_)
        if (auto* w = PhysicsWorld::Existing()) w->Remove(*this);
}

void Joint::OnEnable() {
    if (auto* w = PhysicsWorld::Instance()) w->Add(*this);
}

void Joint::OnDisable() {
    if (rec_)
        if (auto* w = PhysicsWorld::Existing()) w->Remove(*this);
}

void Joint::LimitsChanged() {
    if (rec_)
        if (auto* w = PhysicsWorld::Existing()) w->Changed(*this, true);
}

void Joint::Reconnect() {
    if (rec_)
        if (auto* w = PhysicsWorld::Existing()) w->Changed(*this, false);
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
    LimitsChanged();
}

bool Joint::isConnected() const {
    auto* w = rec_ ? PhysicsWorld::Existing() : nullptr;
    return w && w->JointConnected(*this);
}

}  // namespace tf
