// GameObject: a named scene object with a tag, a layer, an active flag, components and children.
// A scene owns its root objects and a GameObject owns its children and components.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class Scene;

class GameObject final : public Object {
public:
    // Creates an active object at the root of the active scene (or of `scene`).
    static GameObject* Create(std::string_view name = "New Game Object", Scene* scene = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    const std::string& tag() const { return tag_; }
    // Tags come from the content's tag list; an undeclared tag is reported as an error.
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const;
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer != layer_) ++layerChanges_;
        layer_ = layer;
    }
    // Counts layer changes of every object (physics rebuilds colliders only after one).
    static std::uint64_t layerChanges() { return layerChanges_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        BehaviourTraits traits;
        if constexpr (std::is_base_of_v<Behaviour, T>) traits = Behaviour::TraitsOf<T>();
        Attach(std::move(c), traits);
        return raw;
    }
    // Adds a component made elsewhere (the type registry's factories).
    Component* AddComponent(std::unique_ptr<Component> component, const BehaviourTraits& traits);

    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->parent_) {
            if (!includeInactive && !g->activeInHierarchy_) continue;
            if (auto* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    // Calls hook(behaviour) on every behaviour of this object (not its children).
    template <class F> void ForEachBehaviour(F&& hook) {
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) hook(*b);
    }

    // Finds an active object by name among every loaded scene (first in creation order).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Behaviour;
    friend void DestroyImmediate(Object*);
    friend void DontDestroyOnLoad(Object*);
    friend void MoveGameObjectToScene(GameObject*, Scene*);
    friend class DestroyQueue;
    GameObject() = default;

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component, const BehaviourTraits& traits);
    void RemoveComponent(Component* component);  // runs the destruction hooks, then frees it
    // Recomputes activeInHierarchy for this subtree and runs the hooks of what changed.
    void RefreshActive(bool parentActive);
    void SetSceneRecursive(Scene* scene);
    void DestroySubtreeHooks();  // OnDisable and OnDestroy for this subtree, before freeing it
    std::unique_ptr<GameObject> Detach();  // takes this object out of its parent or scene
    void AttachTo(GameObject* parent, Scene* scene, std::unique_ptr<GameObject> self, int index = -1);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline std::uint64_t layerChanges_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
};

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool i) const { return gameObject_->GetComponentInChildren<T>(i); }
template <class T> T* Component::GetComponentInParent(bool i) const { return gameObject_->GetComponentInParent<T>(i); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool i) const {
    return gameObject_->GetComponentsInChildren<T>(i);
}

}  // namespace tf
