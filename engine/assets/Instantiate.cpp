/*
 * Makes runtime copies of prefabs, live object hierarchies, single components and assets. A prefab
 * goes through SceneBuilder, which builds the hierarchy from its description with references
 * already set; a live object goes through Cloner, which first creates the copied objects and
 * components and then copies fields using its original-to-copy map. Both routes keep the new root
 * inactive while it is named, parented and posed, so components wake on a finished object. The
 * wake comes last: Activate for prefabs, SetActive for clones. Assets take no part in a scene and
 * are copied field by field.
 */
#include "engine/assets/Instantiate.h"

#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldCopier.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

#include <unordered_map>

namespace tf {

namespace {
constexpr std::string_view kClone = "(Clone)";

// The pointer is erased to void* as a Component* and cast back to that same type, which keeps the
// round trip exact for classes with several bases. The record does not own the component, so it
// must not outlive it.
RecordRef RecordOf(Component& c) {
    return {&c, [](void* o, FieldVisitor& v) { static_cast<Component*>(o)->Visit(v); }};
}

Scene* SceneFor(Transform* parent) { return parent && parent->gameObject() ? parent->gameObject()->scene() : nullptr; }

// Places a finished, still inactive copy and wakes it.
void Place(GameObject* copy, Transform* parent, bool worldSpace, const Vector3* position, const Quaternion* rotation) {
    // The parent comes first, because the pose set next is a world pose and a later SetParent that
    // keeps local values would move the object. A caller that passes a position must pass a
    // rotation too, as both are dereferenced together. Waking is left to the caller.
    if (parent) copy->transform()->SetParent(parent, worldSpace);
    if (position) copy->transform()->SetPositionAndRotation(*position, *rotation);
}

GameObject* FromPrefab(const Prefab& prefab, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    SceneBuilder builder(prefab.file(), SceneFor(parent));
    // Built without a parent even when one was given: that makes it a top-level root, which the
    // builder holds inactive until Activate. Place attaches it to the real parent in between.
    GameObject* root = builder.BuildPrefab(prefab, nullptr, "");
    if (!root) {
        builder.Activate();
        return nullptr;
    }
    root->SetName(root->name() + std::string(kClone));
    Place(root, parent, false, position, rotation);
    builder.Activate();
    return root;
}

// Clones in two passes. CloneTree must finish before CopyFields starts, since a field may refer to
// an object that comes later in the hierarchy and has no map entry until then.
struct Cloner {
    std::unordered_map<Object*, Object*> map;  // original -> copy
    std::vector<std::pair<Component*, Component*>> components;

    GameObject* CloneTree(GameObject* original, GameObject* parent, Scene* scene) {
        GameObject* copy = GameObject::Create(original->name(), scene);
        map[original] = copy;
        map[original->transform()] = copy->transform();
        if (parent) {
            copy->transform()->SetParent(parent->transform(), false);
            // The root above is inactive, so a child can take its own active flag at once without
            // waking.
            copy->SetActive(original->activeSelf());
        } else {
            copy->SetActive(false);
        }
        copy->SetTag(original->tag());
        copy->SetLayer(original->layer());
        Transform* from = original->transform();
        Transform* to = copy->transform();
        to->SetLocalPosition(from->localPosition());
        to->SetLocalRotation(from->localRotation());
        to->SetLocalScale(from->localScale());
        for (const auto& c : original->components()) {
            if (c.get() == original->transform()) continue;
            const TypeInfo* info = TypeRegistry::Of(*c);
            if (!info || !info->create) {
                Log::Error("Instantiate: a component of '" + original->name() + "' (" +
                           TypeRegistry::FullName(typeid(*c)) + ") is not registered and is not copied");
                continue;
            }
            std::unique_ptr<Object> made = info->create();
            auto* raw = dynamic_cast<Component*>(made.get());
            if (!raw) continue;
            made.release();
            Component* added = copy->AddComponent(std::unique_ptr<Component>(raw), info->traits());
            // Set before the hierarchy wakes, so a disabled behaviour starts out disabled.
            if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                if (auto* nb = dynamic_cast<Behaviour*>(added)) nb->SetEnabled(b->enabled());
            map[c.get()] = added;
            components.push_back({c.get(), added});
        }
        // Children may be added while we walk (nothing runs here, but stay safe with indices).
        for (std::size_t i = 0; i < original->children().size(); ++i)
            CloneTree(original->children()[i].get(), copy, scene);
        return copy;
    }

    void CopyFields() {
        // An object outside the cloned tree is returned as it is. If A refers to its child B and
        // to a distant C, the copy of A refers to the copy of B and to the same C.
        FieldCopier::Remap remap = [this](Object* o) -> Object* {
            auto it = map.find(o);
            return it == map.end() ? o : it->second;
        };
        for (auto& [from, to] : components) {
            std::string error;
            if (!FieldCopier::Copy(RecordOf(*from), RecordOf(*to), remap, &error))
                Log::Error("Instantiate: " + error + " (" + from->gameObject()->name() + ")");
        }
    }
};

GameObject* Clone(GameObject* original, Transform* parent, bool worldSpace, const Vector3* position,
                  const Quaternion* rotation) {
    if (!original) {
        Log::Error("Instantiate: the object to instantiate is null");
        return nullptr;
    }
    Cloner cloner;
    Scene* scene = parent ? SceneFor(parent) : SceneManager::GetActiveScene();
    GameObject* copy = cloner.CloneTree(original, nullptr, scene);
    cloner.CopyFields();
    copy->SetName(original->name() + std::string(kClone));
    if (!parent && !position) {
        // At the root, the copy takes the original's place in the world.
        copy->transform()->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
    }
    Place(copy, parent, worldSpace, position, rotation);
    // The root was forced inactive in CloneTree, so this restores the original's state; a clone of
    // an inactive object stays asleep.
    if (original->activeSelf()) copy->SetActive(true);
    return copy;
}
}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return FromPrefab(prefab, parent, nullptr, nullptr); }

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return FromPrefab(prefab, parent, &position, &rotation);
}

GameObject* Instantiate(const AssetRef<Prefab>& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab reference is empty" +
                   (prefab.path().empty() ? std::string() : " ('" + prefab.path() + "' could not be loaded)"));
        return nullptr;
    }
    return Instantiate(*prefab, parent);
}

GameObject* Instantiate(const AssetRef<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab reference is empty" +
                   (prefab.path().empty() ? std::string() : " ('" + prefab.path() + "' could not be loaded)"));
        return nullptr;
    }
    return Instantiate(*prefab, position, rotation, parent);
}

GameObject* Instantiate(GameObject* original, Transform* parent, bool instantiateInWorldSpace) {
    return Clone(original, parent, instantiateInWorldSpace, nullptr, nullptr);
}

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return Clone(original, parent, false, &position, &rotation);
}

namespace detail {
Component* InstantiateComponent(Component* original, Transform* parent) {
    if (!original || !original->gameObject()) {
        Log::Error("Instantiate: the component to instantiate is null");
        return nullptr;
    }
    GameObject* source = original->gameObject();
    std::size_t index = 0;
    while (index < source->components().size() && source->components()[index].get() != original) ++index;
    GameObject* copy = Clone(source, parent, false, nullptr, nullptr);
    if (!copy) return nullptr;
    // Components that are not registered are not copied, so match by position among the copied ones.
    std::size_t copiedBefore = 0;
    // Slot 0 is counted without a registration check because it is taken to be the Transform,
    // which the copy has anyway. With source components Transform, an unregistered one and Health,
    // index is 2 and copiedBefore ends at 1, which is Health in the copy.
    for (std::size_t i = 0; i < index; ++i) {
        const TypeInfo* info = TypeRegistry::Of(*source->components()[i]);
        if (i == 0 || (info && info->create)) ++copiedBefore;
    }
    return copiedBefore < copy->components().size() ? copy->components()[copiedBefore].get() : nullptr;
}
}  // namespace detail

std::shared_ptr<Asset> InstantiateAsset(const Asset& original) {
    const TypeInfo* info = TypeRegistry::Of(original);
    if (!info || !info->create) {
        Log::Error("Instantiate: the asset '" + original.name() + "' (" + TypeRegistry::FullName(typeid(original)) +
                   ") is not of a registered type");
        return nullptr;
    }
    std::unique_ptr<Object> made = info->create();
    auto* raw = dynamic_cast<Asset*>(made.get());
    if (!raw) return nullptr;
    made.release();
    std::shared_ptr<Asset> copy(raw);
    auto& from = const_cast<Asset&>(original);  // only read
    RecordRef src{&from, [](void* o, FieldVisitor& v) { static_cast<Asset*>(o)->Visit(v); }};
    RecordRef dst{raw, [](void* o, FieldVisitor& v) { static_cast<Asset*>(o)->Visit(v); }};
    std::string error;
    if (!FieldCopier::Copy(src, dst, {}, &error)) Log::Error("Instantiate: " + error + " (" + original.name() + ")");
    copy->SetName(original.name() + std::string(kClone));
    // Runs last so that the hook sees the copied fields and the new name. A failed field copy is
    // logged above, yet the copy is still returned.
    copy->OnLoaded();
    return copy;
}

}  // namespace tf
