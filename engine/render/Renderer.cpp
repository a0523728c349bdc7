/*
 * Keeps a renderer's material slots and, beside them, a flag per slot telling whether the material
 * is this renderer's own. Assigning a shared material clears the flag; the first read through
 * material() or materials() swaps in a copy and sets it. Each reassignment also calls
 * MaterialsChanged, which is how the next Sync notices it.
 */
#include "engine/render/Renderer.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderWorld.h"

namespace tf {

TF_REGISTER_TYPE(Renderer, "Renderer");

// Covers a renderer destroyed while still listed; after OnDisable the index is -1 and this does
// nothing.
Renderer::~Renderer() { RenderWorld::Remove(this); }

void Renderer::OnEnable() { RenderWorld::Add(this); }
void Renderer::OnDisable() { RenderWorld::Remove(this); }

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0].asset();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.emplace_back(std::move(material));
        owned_.push_back(false);
    } else {
        materials_[0] = AssetRef<Material>(std::move(material));
        owned_.resize(materials_.size());
        owned_[0] = false;
    }
    RenderWorld::MaterialsChanged(this);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_.clear();
    for (auto& m : materials) materials_.emplace_back(std::move(m));
    owned_.assign(materials_.size(), false);
    RenderWorld::MaterialsChanged(this);
}

void Renderer::Visit(FieldVisitor& visitor) {
    // Taken before Fields overwrites the slots, so a slot that ends up with the same material
    // keeps its owned flag.
    std::vector<const Object*> before;
    before.reserve(materials_.size());
    for (const auto& m : materials_) before.push_back(m.shared().get());
    Fields(visitor);
    // A material a file (or a copy) put in a slot is shared, whatever the slot held before.
    owned_.resize(materials_.size());
    for (std::size_t i = 0; i < materials_.size(); ++i)
        if (i >= before.size() || before[i] != materials_[i].shared().get()) owned_[i] = false;
    RenderWorld::MaterialsChanged(this);
}

Material* Renderer::material() {
    owned_.resize(materials_.size());
    if (materials_.empty() || !materials_[0]) return nullptr;
    // With two renderers sharing M, the first call gives this one a copy while the other keeps M;
    // later calls return that same copy.
    if (!owned_[0]) {
        materials_[0] = AssetRef<Material>(Material::Instantiate(*materials_[0]));
        owned_[0] = true;
        RenderWorld::MaterialsChanged(this);
    }
    return materials_[0].get();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // Slot 0 exists in both lists by now, since SetSharedMaterial creates it when missing.
    owned_[0] = true;
}

std::vector<Material*> Renderer::materials() {
    owned_.resize(materials_.size());
    std::vector<Material*> out;
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (materials_[i] && !owned_[i]) {
            materials_[i] = AssetRef<Material>(Material::Instantiate(*materials_[i]));
            owned_[i] = true;
            RenderWorld::MaterialsChanged(this);
        }
        // Empty slots are pushed too, so an index in the result matches the slot's index.
        out.push_back(materials_[i].get());
    }
    return out;
}

}  // namespace tf
