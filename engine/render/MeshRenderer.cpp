/*
 * Works out the world-space box of a mesh object and builds ready-made primitive objects. The box
 * comes from the shared mesh of the MeshFilter on the same object, so asking for it makes no copy.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshFilter.h"

namespace tf {

TF_REGISTER_TYPE(MeshRenderer, "MeshRenderer");

MeshFilter* MeshRenderer::filter() const { return gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr; }

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    // The box of the transformed box: centre moves, extents take the absolute matrix.
    Vector3 c = Vector3(m * Vector4(local.center, 1));
    Vector3 e(0);
    // glm indexes columns first, so m[j][i] is row i, column j. Extents (1,1,1) turned 45 degrees
    // about z become about (1.41, 1.41, 1); without std::abs, opposite signs would cancel.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * local.extents[j];
    return {c, e};
}

Bounds MeshRenderer::bounds() const {
    MeshFilter* f = filter();
    const Mesh* mesh = f ? f->sharedMeshPointer() : nullptr;
    if (!mesh) return {transform()->position(), Vector3(0)};
    return TransformBounds(mesh->bounds(), transform()->localToWorldMatrix());
}

GameObject* CreatePrimitive(PrimitiveType type, std::string_view name) {
    // Indexed by the enum's value, so the order must match PrimitiveType.
    static const char* names[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad", "Cone"};
    GameObject* g = GameObject::Create(name.empty() ? names[static_cast<int>(type)] : name);
    g->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(type));
    auto* r = g->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(Material::Default());
    return g;
}

}  // namespace tf
