// Mesh: vertices with normals, UVs and colours, and triangles in one or more submeshes.
// Triangles are clockwise as seen from their front (the world is left-handed). Changing any array
// after the mesh was drawn uploads it again on the next draw (dynamic updates).
// Meshes are assets. Files name the primitives by their built-in paths, "builtin:Sphere",
// "builtin:Capsule", "builtin:Cylinder", "builtin:Cube", "builtin:Plane", "builtin:Quad", "builtin:Cone"
// (Mesh::Primitive gives the same shared objects); a small authored mesh is a file
//   {"$type": "Mesh", "vertices": [[0,0,0], [0,1,0], [1,0,0]], "uv": [...], "submeshes": [[0, 1, 2]]}
// whose normals, when not given, are recalculated.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/GpuHandle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

// The bones that move a vertex of a skinned mesh and how much each counts (weights sum to 1; unused
// slots have weight 0).
struct BoneWeight {
    std::uint8_t boneIndex[4] = {0, 0, 0, 0};
    float weight[4] = {0, 0, 0, 0};
};

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5, Cone = 6 };

class Mesh final : public Asset {
public:
    Mesh();
    // A copy of every array; the name is kept.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh() override;

    // The engine's shared primitive meshes (do not modify them; copy first), also the assets
    // "builtin:<type name>".
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    // "builtin:Cube" for PrimitiveType::Cube.
    static std::string PrimitivePath(PrimitiveType type);
    // A new mesh of the primitive's shape.
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> colors);

    // Skinning: one BoneWeight per vertex and one bind pose per bone (the inverse of the bone's
    // world matrix at bind time, in the mesh's space). Empty for a rigid mesh.
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
    void SetBoneWeights(std::vector<BoneWeight> weights);
    void SetBindposes(std::vector<Matrix4x4> bindposes);
    bool isSkinned() const { return !bindposes_.empty() && boneWeights_.size() == vertices_.size(); }

    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void SetSubMeshCount(int count);
    // Sets a submesh's triangles (three indices each). Indices outside the vertices, or a count that is
    // not a multiple of three, are refused with an error and leave the mesh as it was.
    bool SetTriangles(std::vector<std::uint32_t> triangles, int submesh = 0);
    const std::vector<std::uint32_t>& GetTriangles(int submesh) const;
    // Every submesh's triangles, in submesh order.
    std::vector<std::uint32_t> triangles() const;
    int indexCount() const;

    // Per-vertex normals: the normalised sum of the face normals of the triangles that use the vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const;
    void SetBounds(const Bounds& b) { bounds_ = b; boundsDirty_ = false; }

    void Clear();
    // Hints that the mesh changes often (the GPU copy is then made for frequent updates).
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

    std::uint64_t version() const { return version_; }
    GpuHandle& gpu() const { return gpu_; }

    template <class V> void Fields(V& v) {
        v("vertices", vertices_); v("normals", normals_); v("uv", uv_); v("colors", colors_);
        v("submeshes", submeshes_);
    }
    TF_VISIT_FIELDS
    // Checks what a file gave (array lengths, indices), then recalculates what it left out.
    void OnLoaded() override;

private:
    void Changed() { ++version_; }
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<std::uint32_t>> submeshes_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindposes_;
    mutable Bounds bounds_;
    mutable bool boundsDirty_ = false;
    bool dynamic_ = false;
    std::uint64_t version_ = 1;
    mutable GpuHandle gpu_;
};

}  // namespace tf
