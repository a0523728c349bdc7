// Component: a piece of a GameObject. Behaviour adds the per-frame hooks.
#pragma once

#include "engine/object/Object.h"

#include <string>
#include <vector>

namespace tf {

class GameObject;
class Transform;
class FieldVisitor;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // The persisted fields of this component (scene files, prefabs, the inspector); none by default.
    virtual void Visit(FieldVisitor& visitor);
    // The type's name in files, from the type registry; empty for unregistered types.
    virtual std::string_view TypeName() const { return {}; }

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    int creationIndex_ = -1;  // position in the creation-ordered component list
    friend class ComponentList;
};

}  // namespace tf
