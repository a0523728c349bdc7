// UiModule: the engine's UI service. Once per frame, after LateUpdate, it lays out every canvas top-down,
// rebuilds the triangles of the graphics that changed and, only when something on a canvas changed,
// re-batches that canvas by texture and clip. It draws overlay canvases after every camera and camera
// or world canvases right after their camera, and answers hit tests for the event system from the
// rectangles of the last layout. A steady frame allocates nothing.
// It is one of the engine's modules, made with every engine run (after the renderer).
//   UiModule::current()->Raycast(screenPoint, hit);
#pragma once

#include "engine/app/EngineLoop.h"
#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace tf {

class Camera;
class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class Mask;
class Material;
class RectMask2D;
class RectTransform;
class Shader;
class Texture;
struct UiMesh;

struct UiStats {
    int canvases = 0;
    int drawCalls = 0;  // drawn since the last layout
    int vertices = 0;
    int rebatchedCanvases = 0;  // canvases whose geometry was rebuilt this frame
    int patchedElements = 0;    // elements whose new triangles were written into their batch in place
};

class UiModule final : public EngineService {
public:
    UiModule();
    ~UiModule() override;

    static UiModule* current() { return current_; }

    struct Hit {
        Graphic* graphic = nullptr;
        GameObject* gameObject = nullptr;
        Canvas* canvas = nullptr;
    };
    // The front-most raycast target under a screen point (pixels, origin bottom left).
    bool Raycast(const Vector2& screenPoint, Hit& out) const;

    // Lays out and batches every canvas now (what the frame does after LateUpdate).
    void UpdateCanvases();
    void DrawOverlay(RenderDevice& device);
    void DrawForCamera(RenderDevice& device, Camera& camera);

    const UiStats& stats() const { return stats_; }
    // The UI shader: textures and signed-distance glyphs, alpha-blended, no depth writes.
    const std::shared_ptr<Shader>& shader() const { return shader_; }

    // ---- bookkeeping by the components ----
    RectTransform* RectOf(const GameObject* go);
    void ForgetRect(const RectTransform* rt);
    void InvalidateNode(const GameObject* go);
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

private:
    struct Node {
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        Mask* mask = nullptr;
        RectMask2D* rectMask = nullptr;
        Canvas* canvas = nullptr;
    };
    struct WalkState {
        float alpha = 1;
        bool blocks = true;
        bool hasClip = false;
        Rect clip;
    };
    struct Element {
        Graphic* graphic = nullptr;
        const UiMesh* mesh = nullptr;
        const Texture* texture = nullptr;
        std::uint32_t segment = 0;
        std::uint64_t rebuild = 0, transformVersion = 0;
        float alpha = 1;
        bool hasClip = false;
        Rect clip;
        bool operator==(const Element&) const = default;
    };
    struct HitEntry {
        Graphic* graphic;
        Rect screen;
        bool hasClip;
        Rect clip;
    };
    struct Batch {
        const Texture* texture = nullptr;
        bool hasClip = false;
        Rect clip;
        std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    struct CanvasData {
        Canvas* canvas = nullptr;
        std::vector<Element> elements, previous;
        std::vector<HitEntry> hits;
        std::vector<StreamVertex> vertices;
        std::vector<std::uint32_t> indices;
        std::vector<Batch> batches;
        // scratch for re-batching
        std::vector<Rect> bounds;
        std::vector<int> layers, order;
        std::vector<std::uint32_t> cellStart, cellItems, bigItems, seen;  // the grid that finds overlapping elements
        // Where each element's triangles went in the last re-batch, so a changed one is patched in place.
        std::vector<std::uint32_t> elementVertex, elementIndex, elementBatch, elementVertices, elementIndices;
        std::vector<std::uint32_t> changed, mark;
        std::uint32_t markGeneration = 0;
        Rect gridArea;
        int gridCols = 1, gridRows = 1;
        float cellW = 1, cellH = 1;
        bool built = false;
        int position = 0;  // among the canvases, for sorting ties
    };

    Node& NodeOf(const GameObject* go);
    void PlaceRoot(Canvas& canvas);
    void Walk(CanvasData& cd, GameObject* go, WalkState state, bool isRoot);
    Rect ScreenRectOf(const Canvas& canvas, const RectTransform& rt) const;
    void Rebatch(CanvasData& cd);
    // Writes the new triangles of elements whose mesh alone changed into their batches, when the layers
    // of the last re-batch still order them right; false when the canvas must be re-batched.
    bool Patch(CanvasData& cd);
    Rect BoundsOf(const Element& e, const Matrix4x4& toCanvas) const;
    void WriteElement(const Element& e, StreamVertex* out, std::uint32_t* indexOut, std::uint32_t base) const;
    static bool SameKey(const Element& a, const Element& b);
    // 0 when `above` may share a layer with `below` (same key, another graphic), else 1.
    static int Gap(const Element& below, const Element& above);
    // An element over more than kMaxCells grid cells (a backdrop, a panel) is looked at by every element
    // instead, so the lists stay within n * kMaxCells and a steady frame allocates nothing.
    static constexpr int kMaxCells = 16;
    static bool IsBig(int cx0, int cy0, int cx1, int cy1);
    static void CellRange(const CanvasData& cd, const Rect& b, int& cx0, int& cy0, int& cx1, int& cy1);
    void Draw(RenderDevice& device, CanvasData& cd);
    Material& MaterialFor(const std::shared_ptr<Texture>& texture);

    static inline UiModule* current_ = nullptr;
    EngineLoop* loop_ = nullptr;
    std::shared_ptr<Shader> shader_;
    std::unordered_map<const GameObject*, Node> nodes_;
    std::vector<std::unique_ptr<CanvasData>> canvases_;
    std::vector<CanvasData*> hitOrder_;  // front to back
    std::unordered_map<const Texture*, std::shared_ptr<Material>> materials_;
    UiStats stats_;
    EventToken layoutToken_ = 0, overlayToken_ = 0, cameraToken_ = 0;
};

}  // namespace tf
