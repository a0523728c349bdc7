/*
 * Builds and caches the triangle mesh of a UI element. A derived class's Populate emits vertices
 * and triangles into a UiMesh, which splits them into runs by texture as they arrive. mesh() calls
 * Populate when the version counter or the rectangle's size differs from the last build, so
 * SetVerticesDirty costs one increment until the mesh is asked for. Enabling and disabling tell
 * the current UI module, if there is one, that the node changed.
 */
#include "engine/ui/Graphic.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace tf {

TF_REGISTER_TYPE(Graphic, "Graphic");

// A run without triangles is retargeted rather than left behind empty, so switching from one
// texture to another before drawing leaves one segment. Call this before adding the vertices meant
// for the texture.
void UiMesh::UseTexture(const std::shared_ptr<Texture>& texture) {
    const auto n = static_cast<std::uint32_t>(indices.size());
    const auto nv = static_cast<std::uint32_t>(vertices.size());
    if (!segments.empty() && segments.back().texture == texture) return;
    if (!segments.empty() && segments.back().indexCount == 0) {
        segments.back().texture = texture;
        return;
    }
    segments.push_back({texture, n, 0, nv, 0});
}

// The returned index counts from the start of the whole mesh, not of the segment. Without a prior
// UseTexture, an untextured run is opened.
std::uint32_t UiMesh::AddVertex(const UiVertex& v) {
    if (segments.empty()) segments.push_back({nullptr, 0, 0, 0, 0});
    vertices.push_back(v);
    segments.back().vertexCount = static_cast<std::uint32_t>(vertices.size()) - segments.back().firstVertex;
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void UiMesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (segments.empty()) segments.push_back({nullptr, 0, 0, 0, 0});
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
    segments.back().indexCount += 3;
}

void UiMesh::AddQuad(const Vector2 p[4], const Vector2 uv[4], std::uint32_t color, const Vector4& params) {
    std::uint32_t i0 = AddVertex({p[0], uv[0], color, params});
    std::uint32_t i1 = AddVertex({p[1], uv[1], color, params});
    std::uint32_t i2 = AddVertex({p[2], uv[2], color, params});
    std::uint32_t i3 = AddVertex({p[3], uv[3], color, params});
    // The two triangles share the bottom-left to top-right diagonal and both wind clockwise with y
    // up.
    AddTriangle(i0, i1, i2);
    AddTriangle(i2, i3, i0);
}

void UiMesh::AddRect(const Rect& r, const Rect& uv, std::uint32_t color, const Vector4& params) {
    const Vector2 p[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    const Vector2 t[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    AddQuad(p, t, color, params);
}

Graphic::~Graphic() = default;

void Graphic::OnEnable() {
    SetVerticesDirty();
    if (auto* m = UiModule::current()) m->InvalidateNode(gameObject());
}

void Graphic::OnDisable() {
    if (auto* m = UiModule::current()) m->InvalidateNode(gameObject());
}

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const {
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

const UiMesh& Graphic::mesh() {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect(-50, -50, 100, 100);
    if (builtVersion_ != meshVersion_ || builtSize_ != r.size()) {
        // Recorded before Populate runs, so a SetVerticesDirty made inside it causes another
        // rebuild on the next call.
        builtVersion_ = meshVersion_;
        builtSize_ = r.size();
        ++rebuildCount_;
        mesh_.Clear();
        Populate(mesh_, r);
    }
    return mesh_;
}

}  // namespace tf
