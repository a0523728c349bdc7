// Transform: position, rotation and scale of a GameObject, relative to its parent.
// The hierarchy itself (children, sibling order) is kept by the GameObjects; Transform is its face.
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Component.h"

namespace tf {

class Transform final : public Component {
public:
    Transform() = default;

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }

    Vector3 forward() const { return rotation() * Vec3::forward; }
    Vector3 up() const { return rotation() * Vec3::up; }
    Vector3 right() const { return rotation() * Vec3::right; }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vec3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vec3::up) { LookAt(target.position(), worldUp); }

    // Hierarchy. With worldPositionStays the world pose is kept across the change of parent.
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view name) const;  // a direct child by name, or "a/b" path
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Incremented whenever this transform or an ancestor moves (physics and renderers sync on it).
    std::uint64_t version() const { return version_; }
    // Incremented whenever any transform moves: "has anything moved since" in one comparison.
    static std::uint64_t globalVersion() { return globalVersion_; }
    bool hasChanged = false;

private:
    friend class GameObject;
    void Invalidate();  // this and every descendant's cached world matrix is stale
    Vector3 localPosition_{0};
    Quaternion localRotation_{};
    Vector3 localScale_{1};
    mutable Matrix4x4 world_{1};
    mutable bool worldDirty_ = true;
    std::uint64_t version_ = 0;
    static inline std::uint64_t globalVersion_ = 0;
};

}  // namespace tf
