// Graphic: the base of every UI element that draws (Image, RawImage, Text). A graphic describes its
// look as triangles in its RectTransform's local space, grouped by texture; the UI module places them
// in the world, batches them with the rest of the canvas and draws them. The triangles are rebuilt
// only when the graphic says so (SetVerticesDirty) or its rectangle changes size.
//   image->SetColor(Color(1, 0.8f, 0.2f));   // tints; alpha multiplies with the canvas groups above
// raycastTarget: whether touches stop on it (the event system's hit test).
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tf {

class RectTransform;
class Canvas;

// One vertex of a graphic, in its RectTransform's local space. params.x selects the shading: 0 samples
// the texture's colour, 1 reads it as a signed-distance glyph (params.y: edge, params.z: extra softness).
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    std::uint32_t color;  // RGBA8
    Vector4 params{0};
};

// Triangles of a graphic that share a texture (indices are into the graphic's vertices).
struct UiSegment {
    std::shared_ptr<Texture> texture;  // null: white
    std::uint32_t firstIndex = 0, indexCount = 0;
    std::uint32_t firstVertex = 0, vertexCount = 0;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiSegment> segments;

    void Clear() { vertices.clear(); indices.clear(); segments.clear(); }
    // Starts (or continues) the run of triangles drawn with this texture.
    void UseTexture(const std::shared_ptr<Texture>& texture);
    std::uint32_t AddVertex(const UiVertex& v);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // A quad from its corners bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const Vector2 p[4], const Vector2 uv[4], std::uint32_t color, const Vector4& params = Vector4(0));
    void AddRect(const Rect& r, const Rect& uv, std::uint32_t color, const Vector4& params = Vector4(0));
};

class Graphic : public Behaviour {
public:
    ~Graphic() override;

    Color color() const { return color_; }
    void SetColor(const Color& c) {
        if (c == color_) return;
        color_ = c;
        SetVerticesDirty();
    }
    // A second colour multiplied in, owned by whatever animates the graphic's state (button tints).
    Color tint() const { return tint_; }
    void SetTint(const Color& c) {
        if (c == tint_) return;
        tint_ = c;
        SetVerticesDirty();
    }
    // The colour the triangles are drawn in: color times tint.
    Color drawColor() const { return color_ * tint_; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // Asks for the triangles to be rebuilt before the next draw.
    void SetVerticesDirty() { ++meshVersion_; }
    std::uint64_t meshVersion() const { return meshVersion_; }

    RectTransform* rectTransform() const;
    // The triangles in local space, rebuilt when dirty or resized.
    const UiMesh& mesh();
    // Bumped each time the triangles were rebuilt.
    std::uint64_t rebuildCount() const { return rebuildCount_; }
    // Canvas that draws this graphic (nearest enabled canvas above), or nullptr.
    Canvas* canvas() const;

    template <class V> void Fields(V& v) { v("color", color_); v("raycastTarget", raycastTarget_); }

protected:
    // Fills `mesh` with this graphic's triangles for a rectangle `rect` (local space).
    virtual void Populate(UiMesh& mesh, const Rect& rect) = 0;
    void OnEnable() override;
    void OnDisable() override;

    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool raycastTarget_ = true;

private:
    UiMesh mesh_;
    std::uint64_t meshVersion_ = 1;
    std::uint64_t builtVersion_ = 0;
    Vector2 builtSize_{-1};
    std::uint64_t rebuildCount_ = 0;
};

}  // namespace tf
