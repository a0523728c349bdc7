/*
 * Stores position, rotation and scale relative to the parent and derives world values from them.
 * Local setters call Invalidate, which marks the whole subtree dirty; the next matrix read
 * rebuilds what it needs, ancestors first, and caches it. World setters convert into the parent's
 * space and go through the local ones. The hierarchy itself is held by the GameObjects, so parent,
 * child and sibling calls work on their lists.
 */
#include "engine/object/Transform.h"

#include "engine/object/GameObject.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace tf {

// Doesn't stop at transforms that are already dirty, so version_ and hasChanged register each
// change all the way down. The cost grows with the subtree.
void Transform::Invalidate() {
    globalVersion_++;
    worldDirty_ = true;
    version_++;
    hasChanged = true;
    if (GameObject* g = gameObject())
        for (const auto& child : g->children_) child->transform_->Invalidate();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Invalidate();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Kept at unit length, as the matrix conversion expects and so that repeated turns don't build
    // up error.
    localRotation_ = glm::normalize(static_cast<const glm::quat&>(q));
    Invalidate();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Invalidate();
}

Transform* Transform::parent() const {
    GameObject* g = gameObject();
    return g && g->parent_ ? g->parent_->transform_ : nullptr;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        // T * R * S built in place: the rotation's columns scaled, the translation in the last column.
        glm::mat3 r = glm::mat3_cast(static_cast<const glm::quat&>(localRotation_));
        Matrix4x4 local(Vector4(r[0] * localScale_.x, 0), Vector4(r[1] * localScale_.y, 0),
                        Vector4(r[2] * localScale_.z, 0), Vector4(localPosition_, 1));
        Transform* p = parent();
        // The parent goes on the left, so a point passes through the local matrix first. With the
        // parent at x = 10 and scale 2, a child at local x = 1 lands at 10 + 2 * 1 = 12.
        world_ = p ? p->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::affineInverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

// Multiplies the quaternions up the chain instead of reading the matrix, so scale can't distort
// the result.
Quaternion Transform::rotation() const {
    Quaternion r = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) r = p->localRotation_ * r;
    return r;
}

// A per-axis product that ignores rotation: 3 under a parent of 2 gives 6. It is only approximate
// when a rotated child sits under uneven scale, since the shear doesn't fit in three numbers.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    Transform* par = parent();
    SetLocalPosition(par ? Vector3(par->worldToLocalMatrix() * Vector4(p, 1)) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    Transform* par = parent();
    // Solves parent * local = q for local, hence the inverse on the left.
    SetLocalRotation(par ? Quaternion::Inverse(par->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// With w = 1 the translation applies; TransformVector uses w = 0 and keeps only rotation and
// scale, and TransformDirection only rotates. Unrotated at x = 10 with scale 2, (1,0,0) becomes
// (12,0,0), (2,0,0) and (1,0,0) respectively.
Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return Vector3(worldToLocalMatrix() * Vector4(p, 1)); }
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0)); }

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    // A local delta is rotated but not scaled, so its length is in world units either way.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    Quaternion e = Quaternion::Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (worldSpace)
        SetRotation(e * rotation());
    else
        SetLocalRotation(localRotation_ * e);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 d = worldPoint - position();
    // A target this close gives no usable direction, so the rotation stays.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* g = gameObject();
    if (!g) return;
    GameObject* np = newParent ? newParent->gameObject() : nullptr;
    if (np == g->parent_) return;
    // A transform can't become its own descendant.
    for (GameObject* a = np; a; a = a->parent_)
        if (a == g) return;
    // World values must be read before the move, while the old parent chain still applies.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Scene* scene = np ? np->scene_ : g->scene_;
    auto self = g->Detach();
    g->AttachTo(np, scene, std::move(self));
    if (worldPositionStays) {
        if (newParent) {
            localPosition_ = Vector3(newParent->worldToLocalMatrix() * Vector4(wp, 1));
            localRotation_ = Quaternion::Inverse(newParent->rotation()) * wr;
            Vector3 ps = newParent->lossyScale();
            // Divides out the parent's scale per axis: world 6 under a parent of 3 gives local 2.
            // A zero parent axis gives 0 instead of a division by zero.
            localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed in both cases: the fields were written directly, and cached matrices below still
    // reflect the old parent. Hooks run after this, so they see the final placement.
    Invalidate();
    g->RefreshActive(np ? np->activeInHierarchy_ : true);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

int Transform::childCount() const {
    GameObject* g = gameObject();
    return g ? static_cast<int>(g->children_.size()) : 0;
}

Transform* Transform::GetChild(int index) const {
    GameObject* g = gameObject();
    if (!g || index < 0 || index >= static_cast<int>(g->children_.size())) return nullptr;
    return g->children_[static_cast<std::size_t>(index)]->transform_;
}

// Follows one direct child per path part: "arm/hand" looks for "arm" here, then "hand" under it.
// Only the first child with a matching name is followed, and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (int i = 0; i < t->childCount(); ++i)
            if (t->GetChild(i)->gameObject()->name() == part) {
                next = t->GetChild(i);
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    GameObject* g = gameObject();
    if (!g) return 0;
    const auto& list = g->parent_ ? g->parent_->children_ : g->scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == g) return static_cast<int>(i);
    return 0;
}

// The index applies after removal: in A, B, C, moving A to 1 gives B, A, C. The parent stays the
// same, so no matrix needs refreshing.
void Transform::SetSiblingIndex(int index) {
    GameObject* g = gameObject();
    if (!g) return;
    Scene* scene = g->scene_;
    GameObject* parent = g->parent_;
    auto self = g->Detach();
    g->AttachTo(parent, scene, std::move(self), index);
}

// AttachTo clamps the oversized index to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

}  // namespace tf
