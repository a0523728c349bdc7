#include "_Game/camera_demo/SkyBackdrop.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

namespace Game::Scripts::CameraDemo {

TF_REGISTER_TYPE(SkyBackdrop, "SkyBackdrop");

void SkyBackdrop::Awake() {
    tf::GameObject* sky = tf::CreatePrimitive(tf::PrimitiveType::Quad, "Sky");
    sky->transform()->SetParent(transform(), false);
    // The upper half of the view, up to a 62 degree field of view (and as wide as a 2:1 view); below it the
    // camera's clear colour, which is the gradient's bottom colour, carries on.
    const float height = distance * 0.6f;
    sky->transform()->SetLocalPosition({0, height / 2, distance});
    sky->transform()->SetLocalScale({distance * 4, height, 1});
    tf::Mesh* mesh = sky->GetComponent<tf::MeshFilter>()->mesh();
    std::vector<tf::Color> colors;
    for (const tf::Vector3& v : mesh->vertices()) colors.push_back(v.y > 0 ? top : bottom);
    mesh->SetColors(std::move(colors));
    auto material = tf::Material::Create("Unlit");
    material->SetName("Sky");
    sky->GetComponent<tf::MeshRenderer>()->SetSharedMaterial(std::move(material));
}

}  // namespace Game::Scripts::CameraDemo
