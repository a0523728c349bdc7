/*
 * Copies a shared mesh the first time a caller asks for one to edit; owned_ records whether the
 * held mesh is already this filter's own.
 */
#include "engine/render/MeshFilter.h"

#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(MeshFilter, "MeshFilter");

void MeshFilter::Visit(FieldVisitor& visitor) {
    const Object* before = mesh_.shared().get();
    Fields(visitor);
    if (mesh_.shared().get() != before) owned_ = false;  // a mesh a file (or a copy) gave is shared
}

Mesh* MeshFilter::mesh() {
    // With nothing assigned, the caller gets a new empty mesh to fill.
    if (!mesh_) {
        mesh_ = AssetRef<Mesh>(std::make_shared<Mesh>());
        owned_ = true;
    } else if (!owned_) {
        auto copy = std::make_shared<Mesh>(*mesh_);
        copy->SetName(mesh_->name() + " Instance");
        mesh_ = AssetRef<Mesh>(std::move(copy));
        owned_ = true;
    }
    return mesh_.get();
}

}  // namespace tf
