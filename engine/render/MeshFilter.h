// MeshFilter: the mesh a MeshRenderer draws.
// In scene files the mesh is an asset path; the primitives are built-in paths:
//   {"$type": "MeshFilter", "mesh": "builtin:Cube"}      // also builtin:Sphere, Capsule, Cylinder, Plane, Quad, Cone
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/object/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace tf {

class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh() const { return mesh_.asset(); }
    // The shared mesh without taking a share of it (the renderer's per-frame loops).
    Mesh* sharedMeshPointer() const { return mesh_.get(); }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = AssetRef<Mesh>(std::move(mesh));
        owned_ = false;
    }
    // This filter's own mesh: the first read after a shared mesh was assigned makes a copy of it.
    Mesh* mesh();
    // Gives the filter a mesh of its own (no copy is made on the next read).
    void SetMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = AssetRef<Mesh>(std::move(mesh));
        owned_ = true;
    }

    template <class V> void Fields(V& v) { v("mesh", mesh_); }
    void Visit(FieldVisitor& visitor) override;

private:
    AssetRef<Mesh> mesh_;
    bool owned_ = false;  // made this filter's own; a mesh read from a file is shared
};

}  // namespace tf
