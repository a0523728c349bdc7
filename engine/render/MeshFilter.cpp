#include "engine/render/MeshFilter.h"

namespace tf {

Mesh* MeshFilter::mesh() {
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
        owned_ = true;
    } else if (!owned_) {
        auto copy = std::make_shared<Mesh>(*mesh_);
        copy->SetName(mesh_->name() + " Instance");
        mesh_ = std::move(copy);
        owned_ = true;
    }
    return mesh_.get();
}

}  // namespace tf
