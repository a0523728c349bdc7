// MeshFilter: the mesh a MeshRenderer draws.
#pragma once

#include "engine/object/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace tf {

class MeshFilter final : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        owned_ = false;
    }
    // This filter's own mesh: the first read after a shared mesh was assigned makes a copy of it.
    Mesh* mesh();
    // Gives the filter a mesh of its own (no copy is made on the next read).
    void SetMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        owned_ = true;
    }

    template <class V> void Fields(V& v) { v("mesh", mesh_); }

private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
};

}  // namespace tf
