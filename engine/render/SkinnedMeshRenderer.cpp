/*
 * Works out the matrices and world bounds of a mesh that follows bones. The matrices are cached
 * and rebuilt when the global transform version has changed, when their number changes or after
 * the fields are visited. Bounds are computed afresh on each call.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace tf {

TF_REGISTER_TYPE(SkinnedMeshRenderer, "SkinnedMeshRenderer");

void SkinnedMeshRenderer::Visit(FieldVisitor& visitor) {
    Renderer::Visit(visitor);
    visitor("mesh", mesh_);
    visitor("bones", bones_);
    visitor("rootBone", rootBone_);
    // Zero never counts as current, so the next SkinMatrices call rebuilds even if no transform
    // has moved since.
    skinVersion_ = 0;
}

const std::vector<Matrix4x4>& SkinnedMeshRenderer::SkinMatrices() {
    const Mesh* mesh = mesh_.get();
    const std::size_t n = mesh ? std::min(mesh->bindposes().size(), bones_.size()) : 0;
    if (skin_.size() != n) {
        skin_.assign(n, Matrix4x4(1));
        skinVersion_ = 0;
    }
    // Any transform change anywhere bumps the global version: cheap to test, exact enough.
    if (skinVersion_ == Transform::globalVersion() && skinVersion_ != 0) return skin_;
    skinVersion_ = Transform::globalVersion();
    const auto& bind = mesh->bindposes();
    for (std::size_t i = 0; i < n; ++i) {
        const Transform* b = bones_[i].get();
        // The bind pose applies first, then the bone's world matrix; a missing bone gives the
        // identity.
        skin_[i] = b ? b->localToWorldMatrix() * bind[i] : Matrix4x4(1);
    }
    return skin_;
}

Bounds SkinnedMeshRenderer::bounds() const {
    const Mesh* mesh = mesh_.get();
    Vector3 lo(0), hi(0);
    bool any = false;
    for (const auto& ref : bones_) {
        const Transform* b = ref.get();
        if (!b) continue;
        Vector3 p = b->position();
        lo = any ? glm::min(lo, p) : p;
        hi = any ? glm::max(hi, p) : p;
        any = true;
    }
    if (!any) return {transform()->position(), Vector3(0)};
    // Skin reaches past the bone joints by up to about half the mesh's size.
    float pad = mesh ? std::max({mesh->bounds().extents.x, mesh->bounds().extents.y, mesh->bounds().extents.z}) * 0.5f : 0.5f;
    // Bones spanning x 0 to 2 with a largest mesh extent of 1 give centre 1 and extent 1.5.
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f + Vector3(pad)};
}

}  // namespace tf
