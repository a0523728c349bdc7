/*
 * Keeps a mesh's arrays and raises version_ whenever one of them changes. The setters replace a
 * whole array at a time; those for vertices and triangles also mark the bounds dirty, and bounds()
 * works them out on the next read. Set the vertices before the triangles, because SetTriangles
 * checks each index against the vertices present at that moment. Data read from a file goes
 * straight into the fields, so OnLoaded checks it afterwards and drops the bad parts instead of
 * refusing them.
 */
#include "engine/render/Mesh.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentProblems.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace tf {

TF_REGISTER_TYPE(Mesh, "Mesh");

// Starts with one empty submesh, so submesh 0 exists; SetSubMeshCount, OnLoaded and Clear also
// keep at least one.
Mesh::Mesh() : submeshes_(1) { SetName("Mesh"); }

// Reading other.bounds() brings them up to date first, so the copy can start with boundsDirty_
// false. The GPU handle and version are not taken over: the copy begins at version 1 with its own
// handle.
Mesh::Mesh(const Mesh& other)
    : Asset(),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uv_(other.uv_),
      colors_(other.colors_),
      submeshes_(other.submeshes_),
      boneWeights_(other.boneWeights_),
      bindposes_(other.bindposes_),
      bounds_(other.bounds()),
      dynamic_(other.dynamic_) {
    SetName(other.name());
}

Mesh::~Mesh() { ReleaseGpuHandle(GpuResourceKind::Mesh, gpu_); }

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    boundsDirty_ = true;
    Changed();
}
void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
    boneWeights_ = std::move(weights);
    Changed();
}
void Mesh::SetBindposes(std::vector<Matrix4x4> bindposes) {
    bindposes_ = std::move(bindposes);
    Changed();
}
void Mesh::SetNormals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    Changed();
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Changed();
}
void Mesh::SetColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    Changed();
}

void Mesh::SetSubMeshCount(int count) {
    submeshes_.resize(static_cast<std::size_t>(std::max(1, count)));
    Changed();
}

bool Mesh::SetTriangles(std::vector<std::uint32_t> triangles, int submesh) {
    if (submesh < 0) {
        Log::Errorf("Mesh.SetTriangles: submesh {} out of range", submesh);
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Log::Errorf("Mesh.SetTriangles: {} indices is not a whole number of triangles", triangles.size());
        return false;
    }
    for (std::uint32_t i : triangles) {
        if (i >= vertices_.size()) {
            Log::Errorf("Mesh.SetTriangles: index {} out of range (mesh \"{}\" has {} vertices)", i, name(),
                        vertices_.size());
            return false;
        }
    }
    // Gaps become empty submeshes: setting submesh 2 on a mesh with one grows the list to three
    // and leaves submesh 1 empty.
    if (static_cast<std::size_t>(submesh) >= submeshes_.size()) submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
    submeshes_[static_cast<std::size_t>(submesh)] = std::move(triangles);
    // Bounds given with SetBounds are replaced by computed ones on the next read, so set them
    // after the triangles.
    boundsDirty_ = true;
    Changed();
    return true;
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int submesh) const {
    // Static, because the caller gets a reference that must outlive this call.
    static const std::vector<std::uint32_t> none;
    if (submesh < 0 || submesh >= subMeshCount()) return none;
    return submeshes_[static_cast<std::size_t>(submesh)];
}

std::vector<std::uint32_t> Mesh::triangles() const {
    std::vector<std::uint32_t> all;
    all.reserve(static_cast<std::size_t>(indexCount()));
    for (const auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

int Mesh::indexCount() const {
    std::size_t n = 0;
    for (const auto& s : submeshes_) n += s.size();
    return static_cast<int>(n);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3(0));
    for (const auto& s : submeshes_) {
        for (std::size_t t = 0; t + 2 < s.size(); t += 3) {
            const Vector3& a = vertices_[s[t]];
            const Vector3& b = vertices_[s[t + 1]];
            const Vector3& c = vertices_[s[t + 2]];
            // Clockwise from the front in a left-handed world: this cross product points to the front.
            Vector3 face = glm::cross(b - a, c - a);
            // face is not normalised: its length is twice the triangle's area, so large triangles
            // weigh more. For (0,0,0), (0,1,0), (1,0,0) it is (0,0,-1), towards a viewer on the
            // negative z side.
            n[s[t]] += face;
            n[s[t + 1]] += face;
            n[s[t + 2]] += face;
        }
    }
    for (auto& v : n) v = Vec::Normalized(v);
    normals_ = std::move(n);
    Changed();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
    } else {
        // Starting from a vertex, not from zero, keeps the origin out of the box when the mesh
        // lies away from it. An x range of -1 to 3 gives centre 1 and extent 2.
        Vector3 lo = vertices_[0], hi = vertices_[0];
        for (const auto& v : vertices_) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        bounds_.center = (lo + hi) * 0.5f;
        bounds_.extents = (hi - lo) * 0.5f;
    }
    boundsDirty_ = false;
}

const Bounds& Mesh::bounds() const {
    if (boundsDirty_) const_cast<Mesh*>(this)->RecalculateBounds();
    return bounds_;
}

// Lists of the wrong length are cleared first, then bad submeshes, and only then are normals
// rebuilt, since RecalculateNormals uses the indices unchecked. Three normals for four vertices
// are thus reported, dropped and recalculated.
void Mesh::OnLoaded() {
    std::string file = AssetDatabase::FileOf(assetPath());
    if (file.empty()) file = name();
    auto problem = [&](const std::string& text) { ContentProblems::Report(file + ": " + text); };
    const std::size_t n = vertices_.size();
    auto checkLength = [&](const char* field, auto& list) {
        if (list.empty() || list.size() == n) return;
        problem(std::string(field) + ": " + std::to_string(list.size()) + " entries for " + std::to_string(n) +
                " vertices; ignored");
        list.clear();
    };
    checkLength("normals", normals_);
    checkLength("uv", uv_);
    checkLength("colors", colors_);
    if (submeshes_.empty()) submeshes_.resize(1);
    for (std::size_t s = 0; s < submeshes_.size(); ++s) {
        auto& tris = submeshes_[s];
        std::string at = "submeshes[" + std::to_string(s) + "]: ";
        if (tris.size() % 3 != 0) {
            problem(at + std::to_string(tris.size()) + " indices is not a whole number of triangles; ignored");
            tris.clear();
        }
        for (std::uint32_t i : tris) {
            if (i >= n) {
                problem(at + "index " + std::to_string(i) + " out of range (" + std::to_string(n) +
                        " vertices); ignored");
                tris.clear();
                // tris was just cleared, so going on would use dead iterators.
                break;
            }
        }
    }
    if (normals_.empty() && n > 0) RecalculateNormals();
    boundsDirty_ = true;
    Changed();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    boneWeights_.clear();
    bindposes_.clear();
    submeshes_.assign(1, {});
    bounds_ = {};
    boundsDirty_ = false;
    Changed();
}

}  // namespace tf
