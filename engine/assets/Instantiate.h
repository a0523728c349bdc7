// Instantiate: new objects from templates.
//   GameObject* enemy = Instantiate(*enemyPrefab, zone->transform());     // a prefab: "Enemy(Clone)"
//   GameObject* copy  = Instantiate(existingObject);                       // a clone of a live hierarchy
//   Health* h         = Instantiate(healthComponent, parent);              // clones its object, returns the copy's
//   std::shared_ptr<WeaponData> w = Instantiate(*weaponAsset);             // a runtime copy: "Axe1(Clone)"
// Objects go into the active scene (or the parent's). A clone copies every registered component
// through its field list; references into the cloned hierarchy point at the clone's parts, other
// references stay. The copy wakes (Awake, OnEnable) once it is complete, inside the call.
// With a parent the template's local pose is kept relative to it; the overloads with a position and
// rotation place the copy in world space.
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Prefab.h"
#include "engine/object/GameObject.h"

#include <memory>
#include <type_traits>

namespace tf {

GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// An empty reference logs an error and gives null.
GameObject* Instantiate(const AssetRef<Prefab>& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const AssetRef<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool instantiateInWorldSpace = false);
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

namespace detail {
// The clone of `original`'s object and the component of it that matches `original`.
Component* InstantiateComponent(Component* original, Transform* parent);
}

template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent = nullptr) {
    return static_cast<T*>(detail::InstantiateComponent(original, parent));
}

// A runtime copy of an asset, made through its field list.
std::shared_ptr<Asset> InstantiateAsset(const Asset& original);

template <class T>
    requires(std::is_base_of_v<Asset, T> && !std::is_same_v<T, Prefab>)
std::shared_ptr<T> Instantiate(const T& original) {
    return std::dynamic_pointer_cast<T>(InstantiateAsset(original));
}

}  // namespace tf
