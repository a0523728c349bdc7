#include "engine/render/Renderer.h"

#include "engine/render/RenderWorld.h"

namespace tf {

Renderer::~Renderer() { RenderWorld::Remove(this); }

void Renderer::OnEnable() { RenderWorld::Add(this); }
void Renderer::OnDisable() { RenderWorld::Remove(this); }

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    static const std::shared_ptr<Material> none;
    return materials_.empty() ? none : materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        owned_.resize(materials_.size());
        owned_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

Material* Renderer::material() {
    owned_.resize(materials_.size());
    if (materials_.empty() || !materials_[0]) return nullptr;
    if (!owned_[0]) {
        materials_[0] = Material::Instantiate(*materials_[0]);
        owned_[0] = true;
    }
    return materials_[0].get();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    owned_[0] = true;
}

std::vector<Material*> Renderer::materials() {
    owned_.resize(materials_.size());
    std::vector<Material*> out;
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (materials_[i] && !owned_[i]) {
            materials_[i] = Material::Instantiate(*materials_[i]);
            owned_[i] = true;
        }
        out.push_back(materials_[i].get());
    }
    return out;
}

}  // namespace tf
