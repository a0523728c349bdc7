// SkinnedMeshRenderer: draws a skinned mesh whose vertices follow bones (Transforms of the object's
// hierarchy). The GPU moves the vertices: each frame the renderer only works out one matrix per bone
// (bone world matrix times its bind pose) and hands them to the device, which draws the shader's
// skinned variant. In scene and prefab files:
//   {"$type": "SkinnedMeshRenderer", "mesh": "Art/Characters/Player#Body", "materials": [...],
//    "bones": [{"$id": 3}, {"$id": 4}], "rootBone": {"$id": 3}}
// Whatever moves the bones (an Animator, a ragdoll writing poses back) is seen on the next draw.
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/object/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace tf {

class SkinnedMeshRenderer final : public Renderer {
public:
    SkinnedMeshRenderer() { kind_ = RendererKind::Skinned; }
    Mesh* sharedMeshPointer() const { return mesh_.get(); }
    std::shared_ptr<Mesh> sharedMesh() const { return mesh_.asset(); }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = AssetRef<Mesh>(std::move(mesh)); }

    const std::vector<Ref<Transform>>& bones() const { return bones_; }
    void SetBones(std::vector<Ref<Transform>> bones) { bones_ = std::move(bones); }
    Transform* rootBone() const { return rootBone_.get(); }
    void SetRootBone(Transform* t) { rootBone_ = t; }

    // The world-space skinning matrices of this frame (bone world matrix times bind pose), brought up to
    // date when a transform moved since the last call. A bone that is gone keeps the bind pose.
    const std::vector<Matrix4x4>& SkinMatrices();

    // Around the bones' world positions, widened by the mesh's size.
    Bounds bounds() const override;

    template <class V> void Fields(V& v) {
        Renderer::Fields(v);
        v("mesh", mesh_); v("bones", bones_); v("rootBone", rootBone_);
    }
    void Visit(FieldVisitor& visitor) override;

private:
    AssetRef<Mesh> mesh_;
    std::vector<Ref<Transform>> bones_;
    Ref<Transform> rootBone_;
    std::vector<Matrix4x4> skin_;
    std::uint64_t skinVersion_ = 0;
};

}  // namespace tf
