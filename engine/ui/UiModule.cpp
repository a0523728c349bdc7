/*
 * Lays out, batches, draws and hit-tests the canvases. In late update UpdateCanvases places each
 * root, walks its objects into a flat list of elements and hit rectangles, and touches the vertex
 * and index streams only when that list differs from the last one, by Patch if it can and by
 * Rebatch otherwise. The render pipeline's events then draw the finished batches. Drawing and
 * Raycast both use hitOrder_, sorted topmost first: Raycast reads it forwards, drawing backwards.
 * They see what the last update left, so the update has to come first.
 */
#include "engine/ui/UiModule.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace tf {
namespace {

// There is no model matrix here: WriteElement has already moved the vertices to world space, which
// lets elements with different transforms share one draw call.
constexpr const char* kUiVertex = R"(
out vec2 v_UV;
out vec4 v_Color;
out vec4 v_Params;
void main() {
    v_UV = a_UV;
    v_Color = a_Color * i_Color;
    v_Params = i_Params;
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
)";

// params.x: 0 = the texture's colour, 1 = a signed-distance glyph in alpha (edge params.y, extra
// softness params.z), drawn in the vertex colour.
constexpr const char* kUiFragment = R"(
uniform sampler2D _MainTex;
in vec2 v_UV;
in vec4 v_Color;
in vec4 v_Params;
out vec4 o_Color;
void main() {
    vec4 t = texture(_MainTex, v_UV);
    if (v_Params.x > 0.5) {
        float d = t.a;
        float w = max(fwidth(d) * 0.7, 0.001) + v_Params.z;
        float a = smoothstep(v_Params.y - w, v_Params.y + w, d);
        o_Color = vec4(v_Color.rgb, v_Color.a * a);
    } else {
        o_Color = t * v_Color;
    }
}
)";

std::shared_ptr<Shader> MakeShader() {
    ShaderDesc d;
    d.name = "UI/Default";
    d.vertexSource = kUiVertex;
    d.fragmentSource = kUiFragment;
    ShaderProperty tex;
    tex.name = "_MainTex";
    tex.type = ShaderPropertyType::Texture;
    tex.defaultValue = Vector4(1);
    d.properties = {tex};
    d.blend = BlendMode::Alpha;
    d.cull = CullMode::Off;
    // Elements do not hide one another through depth. What covers what is decided by the order of
    // the batches, which Rebatch works out.
    d.depthWrite = false;
    d.renderQueue = RenderQueue::Transparent;
    return Shader::Create(std::move(d));
}

// Rectangles that do not meet give a size of 0, not a negative one: spans 0 to 10 and 20 to 30
// give x 20 and width 0. Draw skips a batch with such a clip.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The alpha is the top byte and the colour bytes stay as they are. Half of 255 is 127.5, which
// rounds to 128.
std::uint32_t MultiplyAlpha(std::uint32_t rgba, float alpha) {
    if (alpha >= 1) return rgba;
    auto a = static_cast<std::uint32_t>(std::lround(static_cast<float>(rgba >> 24) * std::clamp(alpha, 0.f, 1.f)));
    return (rgba & 0x00ffffffu) | (a << 24);
}

}  // namespace

TF_ENGINE_MODULE(UiModule, ModuleOrder::UI);

UiModule::UiModule() : loop_(EngineLoop::current()), shader_(MakeShader()) {
    current_ = this;
    // Without a loop nothing is hooked up; the destructor makes the same test before it removes
    // anything.
    if (!loop_) return;
    layoutToken_ = loop_->hooks().lateUpdate.Add([this] { UpdateCanvases(); });
    // The renderer is made before the UI (ModuleOrder), so its events are there to join.
    if (auto* pipeline = loop_->Find<RenderPipeline>()) {
        overlayToken_ = pipeline->screenOverlay.Add([this, pipeline] { DrawOverlay(pipeline->device()); });
        cameraToken_ = pipeline->cameraRendered.Add([this, pipeline](Camera& c) { DrawForCamera(pipeline->device(), c); });
    }
}

// The callbacks hold this module's address, so they are removed before it goes. The pipeline is
// looked up again instead of being remembered, since the loop may no longer have one.
UiModule::~UiModule() {
    if (loop_) {
        loop_->hooks().lateUpdate.Remove(layoutToken_);
        if (auto* p = loop_->Find<RenderPipeline>()) {
            p->screenOverlay.Remove(overlayToken_);
            p->cameraRendered.Remove(cameraToken_);
        }
    }
    // Cleared only if it still points here, so a module made later keeps its place.
    if (current_ == this) current_ = nullptr;
}

// ---- components ----

UiModule::Node& UiModule::NodeOf(const GameObject* go) {
    // An object's components are looked up on the first visit and kept, nulls included. A
    // component added or removed afterwards goes unnoticed until the node is erased through
    // ForgetRect or InvalidateNode.
    auto [it, inserted] = nodes_.try_emplace(go);
    if (inserted) {
        Node& n = it->second;
        n.rect = go->GetComponent<RectTransform>();
        n.graphic = go->GetComponent<Graphic>();
        n.group = go->GetComponent<CanvasGroup>();
        n.mask = go->GetComponent<Mask>();
        n.rectMask = go->GetComponent<RectMask2D>();
        n.canvas = go->GetComponent<Canvas>();
    }
    return it->second;
}

RectTransform* UiModule::RectOf(const GameObject* go) { return go ? NodeOf(go).rect : nullptr; }

void UiModule::ForgetRect(const RectTransform* rt) {
    if (rt->gameObject()) nodes_.erase(rt->gameObject());
}

void UiModule::InvalidateNode(const GameObject* go) {
    if (go) nodes_.erase(go);
    // Which canvas shows the object is not looked up, so all of them are marked. A canvas that is
    // not built is re-batched on the next update even if its element list comes out equal.
    for (auto& cd : canvases_) cd->built = false;
}

void UiModule::AddCanvas(Canvas* canvas) {
    for (auto& cd : canvases_)
        if (cd->canvas == canvas) return;
    // Held by pointer so that its address stays the same when canvases_ grows; hitOrder_ keeps raw
    // pointers to it.
    auto cd = std::make_unique<CanvasData>();
    cd->canvas = canvas;
    canvases_.push_back(std::move(cd));
}

void UiModule::RemoveCanvas(Canvas* canvas) {
    // A nested canvas leaving hands its elements back to the canvas above it.
    for (auto& cd : canvases_) cd->built = false;
    EngineLoop::ReportChange();
    // hitOrder_ goes first: its test reads through pointers to data that canvases_ owns, and the
    // next line frees that data.
    std::erase_if(hitOrder_, [canvas](const CanvasData* cd) { return cd->canvas == canvas; });
    std::erase_if(canvases_, [canvas](const auto& cd) { return cd->canvas == canvas; });
}

// ---- layout ----

void UiModule::PlaceRoot(Canvas& canvas) {
    RectTransform* rt = RectOf(canvas.gameObject());
    if (!rt || !canvas.isRootCanvas()) return;
    // The scaler runs before everything else because the size and scale below are worked out from
    // the factor it sets.
    if (auto* scaler = canvas.gameObject()->GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        canvas.SetScaleFactor(scaler->ComputeScaleFactor(canvas.pixelSize(), Screen::dpi()));
        canvas.SetReferencePixelsPerUnit(scaler->ComputeReferencePixelsPerUnit());
    }
    // A world canvas keeps its own position, size and scale; at most it is turned to match its
    // camera.
    if (canvas.renderMode() == RenderMode::WorldSpace) {
        if (canvas.faceCamera)
            if (Camera* cam = canvas.renderCamera()) {
                Quaternion q = cam->transform()->rotation();
                // Written only on a difference, here and below. The transform's version is part of
                // each element, so needless writes are kept away from a canvas at rest.
                if (!(canvas.transform()->rotation() == q)) canvas.transform()->SetRotation(q);
            }
        return;
    }
    const float s = canvas.scaleFactor();
    const Vector2 px = canvas.pixelSize();
    // The root is sized in canvas units: 1920 pixels at a scale factor of 2 make it 960 wide.
    const Vector2 size = px / s;
    if (rt->size() != size) {
        rt->SetRootSize(size);
    }
    Transform* t = canvas.transform();
    // One world unit is one pixel here, with the origin in a corner of the screen, as
    // DrawOverlay's projection expects. A camera canvas without a camera is placed the same way. A
    // pivot of 0.5, 0.5 on 1920 by 1080 puts the transform at 960, 540.
    if (canvas.renderMode() == RenderMode::ScreenSpaceOverlay || !canvas.renderCamera()) {
        Vector3 pos(px.x * rt->pivot().x, px.y * rt->pivot().y, 0);
        if (t->position() != pos) t->SetPosition(pos);
        if (!(t->rotation() == Quaternion())) t->SetRotation(Quaternion());
        if (t->lossyScale() != Vector3(s)) t->SetLocalScale(Vector3(s));
        return;
    }
    Camera* cam = canvas.renderCamera();
    Transform* ct = cam->transform();
    const float d = canvas.planeDistance();
    // World units per pixel on the plane at distance d.
    float worldHeight = cam->orthographic() ? cam->orthographicSize() * 2
                                            : 2 * d * std::tan(cam->fieldOfView() * 0.5f * Mathf::Deg2Rad);
    // The world size of one canvas unit. An orthographic size of 5 gives a height of 10; over 1000
    // pixels at a scale factor of 2 the unit is 10 / 1000 * 2 = 0.02. The max keeps a screen of no
    // height from dividing by zero.
    float unit = worldHeight / std::max(px.y, 1.f) * s;
    Vector3 center = ct->position() + ct->forward() * d;
    // From the middle of the plane to the pivot, along the camera's own axes. unit / s is the
    // world size of one pixel, and a centred pivot gives no offset.
    Vector3 pos = center + ct->rotation() * Vector3((rt->pivot().x - 0.5f) * px.x * unit / s,
                                                   (rt->pivot().y - 0.5f) * px.y * unit / s, 0);
    if (t->position() != pos) t->SetPosition(pos);
    if (!(t->rotation() == ct->rotation())) t->SetRotation(ct->rotation());
    if (t->localScale() != Vector3(unit)) t->SetLocalScale(Vector3(unit));
}

// The upright box around the four projected corners, in pixels. A turned element gets a box larger
// than itself: a 100 by 100 square at 45 degrees gives about 141 by 141. Both clips and hit tests
// use it.
Rect UiModule::ScreenRectOf(const Canvas& canvas, const RectTransform& rt) const {
    auto c = rt.GetWorldCorners();
    // Without a camera the corners are taken as pixels already, which agrees with how PlaceRoot
    // puts such a canvas.
    Camera* cam = canvas.renderMode() == RenderMode::ScreenSpaceOverlay ? nullptr : canvas.renderCamera();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& p : c) {
        Vector3 s = cam ? cam->WorldToScreenPoint(p) : p;
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Collects the subtree in drawing order, a parent before its children. st is passed by value: what
// a group or mask changes reaches the children and does not leak to the siblings.
void UiModule::Walk(CanvasData& cd, GameObject* go, WalkState st, bool isRoot) {
    if (!go->activeInHierarchy()) return;
    Node& n = NodeOf(go);
    // A nested canvas with its own sorting is left out together with its subtree. One without it
    // is collected here like any other object.
    if (!isRoot && n.canvas && n.canvas->isActiveAndEnabled() && n.canvas->overrideSorting()) return;
    // Laid out before its mesh and corners are read and before its children are visited. The root
    // is left to PlaceRoot.
    if (n.rect && !isRoot) n.rect->Layout();
    if (n.group && n.group->isActiveAndEnabled()) {
        // Group alphas multiply on the way down: 0.5 inside 0.5 gives 0.25. A group that ignores
        // its parents starts again from 1.
        st.alpha = (n.group->ignoreParentGroups ? 1.f : st.alpha) * n.group->alpha;
        // Once a group stops blocking raycasts, everything below it stops too, until a group that
        // ignores its parents turns it on again.
        st.blocks = (n.group->ignoreParentGroups || st.blocks) && n.group->blocksRaycasts;
    }
    if (n.graphic && n.graphic->isActiveAndEnabled() && n.rect) {
        const bool hidden = n.mask && n.mask->isActiveAndEnabled() && !n.mask->showMaskGraphic;
        // A hidden mask graphic or an alpha of 0 drops only the drawing. The hit rectangle below
        // is still added, so an unseen graphic can take a hit.
        if (!hidden && st.alpha > 0) {
            const UiMesh& mesh = n.graphic->mesh();
            for (std::uint32_t s = 0; s < mesh.segments.size(); ++s) {
                if (mesh.segments[s].indexCount == 0) continue;
                Element e;
                e.graphic = n.graphic;
                e.mesh = &mesh;
                e.texture = mesh.segments[s].texture.get();
                e.segment = s;
                // The rebuild count and the transform version stand for the vertices and the
                // matrix when two lists are compared, so no mesh has to be read to find out that
                // nothing changed.
                e.rebuild = n.graphic->rebuildCount();
                e.transformVersion = go->transform()->version();
                e.alpha = st.alpha;
                e.hasClip = st.hasClip;
                e.clip = st.clip;
                cd.elements.push_back(e);
            }
        }
        if (n.graphic->raycastTarget() && st.blocks)
            cd.hits.push_back({n.graphic, ScreenRectOf(*cd.canvas, *n.rect), st.hasClip, st.clip});
    }
    // Done after the object's own element and hit are stored: a mask clips its children, not
    // itself. A nested mask can only narrow the clip it was given.
    if (n.rect && ((n.mask && n.mask->isActiveAndEnabled()) || (n.rectMask && n.rectMask->isActiveAndEnabled()))) {
        Rect r = ScreenRectOf(*cd.canvas, *n.rect);
        st.clip = st.hasClip ? Intersect(st.clip, r) : r;
        st.hasClip = true;
    }
    for (const auto& child : go->children()) Walk(cd, child.get(), st, false);
}

void UiModule::UpdateCanvases() {
    stats_ = {};  // the draws are counted by the render that follows
    for (auto& cdp : canvases_) {
        CanvasData& cd = *cdp;
        Canvas& canvas = *cd.canvas;
        // Last frame's list becomes the one to compare with, and both vectors keep their memory.
        std::swap(cd.elements, cd.previous);
        cd.elements.clear();
        cd.hits.clear();
        // The lists are already empty here. When the canvas comes back with elements, their number
        // differs from the empty previous list, so Patch refuses and the canvas is re-batched.
        if (!canvas.isActiveAndEnabled() || !canvas.drawsItself()) {
            if (!cd.previous.empty()) EngineLoop::ReportChange();  // what it drew is gone
            continue;
        }
        ++stats_.canvases;
        PlaceRoot(canvas);
        WalkState st;
        Walk(cd, canvas.gameObject(), st, true);
        if (!cd.built || cd.elements != cd.previous) {
            // Patch edits the streams the last Rebatch made, so it is tried only on a built
            // canvas.
            if (!cd.built || !Patch(cd)) {
                Rebatch(cd);
                cd.built = true;
                ++stats_.rebatchedCanvases;
            }
            EngineLoop::ReportChange();
        }
    }
    // Hit order: overlay canvases first, then the others; higher sorting order first; ties in the
    // order the canvases came. (std::sort with the tie broken by hand: a stable sort would allocate.)
    hitOrder_.clear();
    int n = 0;
    for (auto& cd : canvases_) {
        cd->position = n++;
        if (cd->canvas->isActiveAndEnabled() && cd->canvas->drawsItself()) hitOrder_.push_back(cd.get());
    }
    std::sort(hitOrder_.begin(), hitOrder_.end(), [](const CanvasData* a, const CanvasData* b) {
        bool ao = a->canvas->renderMode() == RenderMode::ScreenSpaceOverlay;
        bool bo = b->canvas->renderMode() == RenderMode::ScreenSpaceOverlay;
        if (ao != bo) return ao;
        if (a->canvas->sortingOrder() != b->canvas->sortingOrder()) return a->canvas->sortingOrder() > b->canvas->sortingOrder();
        return a->position < b->position;
    });
}

// Re-batching: every element gets a layer above the elements drawn before it that it overlaps and
// cannot share a batch with; sorting by (layer, texture, clip) then keeps the look and merges batches.
void UiModule::Rebatch(CanvasData& cd) {
    const std::size_t n = cd.elements.size();
    cd.bounds.resize(n);
    cd.layers.resize(n);
    cd.order.resize(n);
    RectTransform* root = RectOf(cd.canvas->gameObject());
    // Bounds are taken in the canvas's own space, where its elements are mostly upright even if
    // the canvas is turned in the world. Upright boxes overlap less by mistake.
    const Matrix4x4 toCanvas = root ? root->transform()->worldToLocalMatrix() : Matrix4x4(1);
    for (std::size_t i = 0; i < n; ++i) cd.bounds[i] = BoundsOf(cd.elements[i], toCanvas);
    auto sameKey = [&](std::size_t a, std::size_t b) { return SameKey(cd.elements[a], cd.elements[b]); };
    // The earlier elements that may overlap one are found through a grid over the canvas: each element
    // is listed, in order, in the cells its bounds cover, so it meets its neighbours and not every
    // element before it (a menu's layout costs time in proportion to its elements).
    Rect all = n ? cd.bounds[0] : Rect{};
    for (std::size_t i = 1; i < n; ++i) {
        const Rect& b = cd.bounds[i];
        const float x0 = std::min(all.x, b.x), y0 = std::min(all.y, b.y);
        all = {x0, y0, std::max(all.xMax(), b.xMax()) - x0, std::max(all.yMax(), b.yMax()) - y0};
    }
    // About one cell per element, as square as the canvas allows.
    const float aspect = all.width > 0 && all.height > 0 ? all.width / all.height : 1.f;
    // With 100 elements on an area four times as wide as high, this gives sqrt(400) = 20 columns,
    // and the next line (100 + 19) / 20 = 5 rows.
    const int cols = std::clamp(static_cast<int>(std::lround(std::sqrt(static_cast<float>(n) * aspect))), 1, 256);
    const int rows = std::clamp(static_cast<int>((n + static_cast<std::size_t>(cols) - 1) / static_cast<std::size_t>(cols)), 1, 256);
    // An area of no width or height gets cells of size 1, since CellRange divides by it.
    const float cellW = all.width > 0 ? all.width / static_cast<float>(cols) : 1.f;
    const float cellH = all.height > 0 ? all.height / static_cast<float>(rows) : 1.f;
    // Kept with the canvas because Patch must find the same cells again later.
    cd.gridArea = all;
    cd.gridCols = cols;
    cd.gridRows = rows;
    cd.cellW = cellW;
    cd.cellH = cellH;
    const std::size_t cells = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
    // The most the grid can list: an element covering more than kMaxCells cells goes to bigItems
    // instead.
    if (cd.cellItems.capacity() < n * kMaxCells) cd.cellItems.reserve(n * kMaxCells);
    if (cd.cellStart.capacity() < cells + 1) cd.cellStart.reserve(n + 258);
    if (cd.seen.capacity() < std::max(cells, n)) cd.seen.reserve(n + 258);
    if (cd.bigItems.capacity() < n) cd.bigItems.reserve(n);
    cd.cellStart.assign(cells + 1, 0);
    cd.bigItems.clear();
    // Counts each cell's elements one slot further on, so that the running sum below turns
    // cellStart[c] into the cell's first item and cellStart[c + 1] into its end. Counts of 2, 0
    // and 3 become 0, 2, 2, 5.
    for (std::size_t i = 0; i < n; ++i) {
        int cx0, cy0, cx1, cy1;
        CellRange(cd, cd.bounds[i], cx0, cy0, cx1, cy1);
        if (IsBig(cx0, cy0, cx1, cy1)) {
            cd.bigItems.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x) ++cd.cellStart[static_cast<std::size_t>(y * cols + x) + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) cd.cellStart[c + 1] += cd.cellStart[c];
    cd.cellItems.resize(cd.cellStart[cells]);
    cd.seen.assign(cells, 0);  // the fill position of each cell, for now
    for (std::size_t i = 0; i < n; ++i) {
        int cx0, cy0, cx1, cy1;
        CellRange(cd, cd.bounds[i], cx0, cy0, cx1, cy1);
        if (IsBig(cx0, cy0, cx1, cy1)) continue;
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x) {
                const auto c = static_cast<std::size_t>(y * cols + x);
                // Elements are filled in by rising index, so each cell's list is sorted. The layer
                // search below stops early because of that.
                cd.cellItems[cd.cellStart[c] + cd.seen[c]++] = static_cast<std::uint32_t>(i);
            }
    }
    cd.seen.assign(n, ~std::uint32_t{0});  // the element that last looked at each one
    for (std::size_t i = 0; i < n; ++i) {
        int layer = 0;
        auto visit = [&](std::size_t j) {
            // Two elements can share several cells; the pair is tested once.
            if (cd.seen[j] == i) return;
            cd.seen[j] = static_cast<std::uint32_t>(i);
            // Gap is at most 1, so this element could not raise the layer any further and the
            // overlap test is saved.
            if (cd.layers[j] + 1 <= layer) return;
            if (!cd.bounds[i].Overlaps(cd.bounds[j])) return;
            // An image on layer 0 with a text of another texture over it puts the text on layer 1.
            // A second image overlapping that text needs layer 2, while one that overlaps only the
            // first image and shares its key stays on layer 0.
            int need = cd.layers[j] + Gap(cd.elements[j], cd.elements[i]);
            layer = std::max(layer, need);
        };
        for (std::uint32_t j : cd.bigItems) {
            if (j >= i) break;  // listed in order: the rest come later
            visit(j);
        }
        int cx0, cy0, cx1, cy1;
        CellRange(cd, cd.bounds[i], cx0, cy0, cx1, cy1);
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x) {
                const auto c = static_cast<std::size_t>(y * cols + x);
                for (std::uint32_t k = cd.cellStart[c]; k < cd.cellStart[c + 1]; ++k) {
                    const std::size_t j = cd.cellItems[k];
                    // The list is sorted, so the rest of the cell is drawn later than i, and those
                    // layers are not known yet.
                    if (j >= i) break;
                    visit(j);
                }
            }
        cd.layers[i] = layer;
        cd.order[i] = static_cast<int>(i);
    }
    // The address only brings equal textures together. Which texture comes first does not matter
    // to the look, since elements of one layer with different keys do not overlap.
    auto keyOf = [&](std::size_t i) { return reinterpret_cast<std::uintptr_t>(cd.elements[i].texture); };
    std::sort(cd.order.begin(), cd.order.end(), [&](int a, int b) {
        if (cd.layers[a] != cd.layers[b]) return cd.layers[a] < cd.layers[b];
        if (keyOf(a) != keyOf(b)) return keyOf(a) < keyOf(b);
        const Element& ea = cd.elements[a];
        const Element& eb = cd.elements[b];
        if (ea.hasClip != eb.hasClip) return eb.hasClip;
        if (ea.clip.x != eb.clip.x) return ea.clip.x < eb.clip.x;
        if (ea.clip.y != eb.clip.y) return ea.clip.y < eb.clip.y;
        return a < b;  // drawing order within equals
    });

    cd.vertices.clear();
    cd.indices.clear();
    cd.batches.clear();
    // Where each element's data lies in the streams and how long it is, by its index in elements
    // and not by drawing order. Patch finds its way with these.
    for (auto* v : {&cd.elementVertex, &cd.elementIndex, &cd.elementBatch, &cd.elementVertices, &cd.elementIndices})
        v->resize(n);
    int prev = -1;
    for (int idx : cd.order) {
        const Element& e = cd.elements[idx];
        const UiSegment& seg = e.mesh->segments[e.segment];
        // Layers are not compared: if one layer ends with the key the next begins with, the batch
        // runs on across them.
        if (prev < 0 || !sameKey(static_cast<std::size_t>(prev), static_cast<std::size_t>(idx))) {
            Batch b;
            b.texture = seg.texture.get();
            b.hasClip = e.hasClip;
            b.clip = e.clip;
            b.firstVertex = static_cast<std::uint32_t>(cd.vertices.size());
            b.firstIndex = static_cast<std::uint32_t>(cd.indices.size());
            cd.batches.push_back(b);
            // Makes the material now, because Draw only looks it up and skips a batch that has
            // none.
            MaterialFor(seg.texture);
        }
        prev = idx;
        Batch& b = cd.batches.back();
        const auto i = static_cast<std::size_t>(idx);
        cd.elementVertex[i] = static_cast<std::uint32_t>(cd.vertices.size());
        cd.elementIndex[i] = static_cast<std::uint32_t>(cd.indices.size());
        cd.elementBatch[i] = static_cast<std::uint32_t>(cd.batches.size() - 1);
        cd.elementVertices[i] = seg.vertexCount;
        cd.elementIndices[i] = seg.indexCount;
        cd.vertices.resize(cd.vertices.size() + seg.vertexCount);
        cd.indices.resize(cd.indices.size() + seg.indexCount);
        // The pointers are taken after both resizes, which may move the storage. Indices count
        // from the batch's first vertex, so the base is what the batch already holds: behind a
        // quad of 4 vertices, 0, 1, 2 are written as 4, 5, 6.
        WriteElement(e, cd.vertices.data() + cd.elementVertex[i], cd.indices.data() + cd.elementIndex[i], b.vertexCount);
        b.vertexCount += seg.vertexCount;
        b.indexCount += seg.indexCount;
    }
}

Rect UiModule::BoundsOf(const Element& e, const Matrix4x4& toCanvas) const {
    const UiMesh& mesh = *e.mesh;
    const UiSegment& seg = mesh.segments[e.segment];
    // The box is found in the graphic's own space and its four corners are then transformed, which
    // saves a matrix product per vertex. For a turned graphic the result can be larger than
    // needed, but not smaller.
    Vector2 lo(1e30f), hi(-1e30f);
    for (std::uint32_t v = seg.firstVertex; v < seg.firstVertex + seg.vertexCount; ++v) {
        lo = glm::min(lo, mesh.vertices[v].position);
        hi = glm::max(hi, mesh.vertices[v].position);
    }
    const Matrix4x4 m = toCanvas * e.graphic->transform()->localToWorldMatrix();
    Vector2 blo(1e30f), bhi(-1e30f);
    const Vector2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
    for (const auto& c : corners) {
        Vector2 p(m * Vector4(c, 0, 1));
        blo = glm::min(blo, p);
        bhi = glm::max(bhi, p);
    }
    return {blo.x, blo.y, bhi.x - blo.x, bhi.y - blo.y};
}

// A text whose characters changed keeps its place in the draw order when its new bounds (joined with
// those the layers were made for) meet no element that the layers do not already order against it:
// its triangles are then written over the old ones in its batch, and the canvas is not re-batched.
// Layers made for larger bounds stay right for smaller ones, so the bounds only ever grow here.
bool UiModule::Patch(CanvasData& cd) {
    const std::size_t n = cd.elements.size();
    // Elements are matched by index, and their places come from the last Rebatch, so all three
    // lists must be equally long.
    if (n != cd.previous.size() || cd.elementVertex.size() != n) return false;
    cd.changed.clear();
    cd.changed.reserve(64);
    for (std::size_t i = 0; i < n; ++i) {
        const Element& now = cd.elements[i];
        const Element& was = cd.previous[i];
        if (now == was) continue;
        // With the rebuild count set equal, any difference left is one that new triangles alone
        // cannot mend.
        Element same = now;
        same.rebuild = was.rebuild;
        if (!(same == was)) return false;  // moved, re-tinted by a group, clipped, re-textured
        // With 8 elements two may change; the third finds 2 * 4 >= 8 and gives up.
        if (cd.changed.size() >= 64 || cd.changed.size() * 4 >= n) return false;  // cheaper all at once
        cd.changed.push_back(static_cast<std::uint32_t>(i));
    }
    RectTransform* root = RectOf(cd.canvas->gameObject());
    const Matrix4x4 toCanvas = root ? root->transform()->worldToLocalMatrix() : Matrix4x4(1);
    // mark[j] holds the generation that last looked at j, so a new search needs a new number and
    // no clearing.
    if (cd.mark.size() != n) {
        cd.mark.assign(n, 0);
        cd.markGeneration = 0;
    }
    for (std::uint32_t ci : cd.changed) {
        const std::size_t i = ci;
        const Rect nb = BoundsOf(cd.elements[i], toCanvas);
        const Rect& ob = cd.bounds[i];
        const float x0 = std::min(ob.x, nb.x), y0 = std::min(ob.y, nb.y);
        const Rect grown{x0, y0, std::max(ob.xMax(), nb.xMax()) - x0, std::max(ob.yMax(), nb.yMax()) - y0};
        int ox0, oy0, ox1, oy1, cx0, cy0, cx1, cy1;
        CellRange(cd, ob, ox0, oy0, ox1, oy1);
        CellRange(cd, grown, cx0, cy0, cx1, cy1);
        const bool big = IsBig(ox0, oy0, ox1, oy1);
        // The grid lists an element in the cells of its bounds: outside them it would go unseen.
        if (big != IsBig(cx0, cy0, cx1, cy1) || (!big && (ox0 != cx0 || oy0 != cy0 || ox1 != cx1 || oy1 != cy1)))
            return false;
        // When the counter wraps to 0 the old marks are wiped, or one left from long ago could
        // match and hide an element from the check.
        if (++cd.markGeneration == 0) {
            std::fill(cd.mark.begin(), cd.mark.end(), 0);
            cd.markGeneration = 1;
        }
        bool ordered = true;
        auto check = [&](std::size_t j) {
            if (j == i || cd.mark[j] == cd.markGeneration) return;
            cd.mark[j] = cd.markGeneration;
            if (!grown.Overlaps(cd.bounds[j])) return;
            // The lower index is drawn below. If i sits on layer 1 and grows over an earlier j on
            // layer 1 with another texture, it would need layer 2, so the patch is refused.
            if (j < i ? cd.layers[i] < cd.layers[j] + Gap(cd.elements[j], cd.elements[i])
                      : cd.layers[j] < cd.layers[i] + Gap(cd.elements[i], cd.elements[j]))
                ordered = false;
        };
        // Read to the end, unlike in Rebatch: elements drawn after i matter here as much as those
        // before it.
        for (std::uint32_t j : cd.bigItems) check(j);
        for (int y = cy0; y <= cy1 && ordered; ++y)
            for (int x = cx0; x <= cx1; ++x) {
                const auto c = static_cast<std::size_t>(y * cd.gridCols + x);
                for (std::uint32_t k = cd.cellStart[c]; k < cd.cellStart[c + 1]; ++k) check(cd.cellItems[k]);
            }
        if (!ordered) return false;
        // Stored at once, so the next changed element is checked against the grown bounds. If a
        // later one is refused, Rebatch computes the bounds afresh.
        cd.bounds[i] = grown;
    }
    // The streams are first touched here, after every changed element has passed; a refusal above
    // leaves them whole.
    for (std::uint32_t ci : cd.changed) {
        const std::size_t i = ci;
        const Element& e = cd.elements[i];
        const UiSegment& seg = e.mesh->segments[e.segment];
        Batch& b = cd.batches[cd.elementBatch[i]];
        const std::uint32_t at = cd.elementVertex[i], atIndex = cd.elementIndex[i];
        // Signed and wide, because a text may get shorter: going from 40 vertices to 24 gives -16.
        const auto dv = static_cast<std::int64_t>(seg.vertexCount) - cd.elementVertices[i];
        const auto di = static_cast<std::int64_t>(seg.indexCount) - cd.elementIndices[i];
        if (dv != 0 || di != 0) {
            // Another length: what follows in the streams moves, and the batch's later indices with it.
            const std::uint32_t batchIndexEnd = b.firstIndex + b.indexCount;
            // Adds or removes room at the end of the element's range. The contents there do not
            // matter, as WriteElement fills the whole range afterwards.
            auto resize = [](auto& v, std::uint32_t pos, std::uint32_t oldCount, std::uint32_t newCount) {
                if (newCount > oldCount)
                    v.insert(v.begin() + pos + oldCount, newCount - oldCount, typename std::decay_t<decltype(v)>::value_type{});
                else if (newCount < oldCount)
                    v.erase(v.begin() + pos + newCount, v.begin() + pos + oldCount);
            };
            resize(cd.vertices, at, cd.elementVertices[i], seg.vertexCount);
            resize(cd.indices, atIndex, cd.elementIndices[i], seg.indexCount);
            // A negative difference wraps round, and adding it to an unsigned index subtracts: -16
            // becomes 2^32 - 16.
            const auto shift = static_cast<std::uint32_t>(dv);
            for (std::uint32_t k = atIndex + seg.indexCount; k < static_cast<std::uint32_t>(batchIndexEnd + di); ++k)
                cd.indices[k] += shift;
            b.vertexCount = static_cast<std::uint32_t>(b.vertexCount + dv);
            b.indexCount = static_cast<std::uint32_t>(b.indexCount + di);
            // Later batches only start elsewhere. Their indices count from their own first vertex
            // and stay as they are.
            for (std::size_t k = cd.elementBatch[i] + 1; k < cd.batches.size(); ++k) {
                cd.batches[k].firstVertex = static_cast<std::uint32_t>(cd.batches[k].firstVertex + dv);
                cd.batches[k].firstIndex = static_cast<std::uint32_t>(cd.batches[k].firstIndex + di);
            }
            // Goes through all elements and compares positions, because the order in the streams
            // is not the order of the list. The strict test leaves element i where it is.
            for (std::size_t k = 0; k < n; ++k) {
                if (cd.elementVertex[k] > at) cd.elementVertex[k] = static_cast<std::uint32_t>(cd.elementVertex[k] + dv);
                if (cd.elementIndex[k] > atIndex) cd.elementIndex[k] = static_cast<std::uint32_t>(cd.elementIndex[k] + di);
            }
            // The next patch measures its differences from these lengths.
            cd.elementVertices[i] = seg.vertexCount;
            cd.elementIndices[i] = seg.indexCount;
        }
        WriteElement(e, cd.vertices.data() + at, cd.indices.data() + atIndex, at - b.firstVertex);
        ++stats_.patchedElements;
    }
    return true;
}

void UiModule::WriteElement(const Element& e, StreamVertex* out, std::uint32_t* indexOut, std::uint32_t base) const {
    const UiMesh& mesh = *e.mesh;
    const UiSegment& seg = mesh.segments[e.segment];
    const Matrix4x4& m = e.graphic->transform()->localToWorldMatrix();
    const UiVertex* in = mesh.vertices.data() + seg.firstVertex;
    for (std::uint32_t v = 0; v < seg.vertexCount; ++v) {
        const UiVertex& u = in[v];
        StreamVertex& s = out[v];
        // The vertices are flat, with z at 0, so the matrix's third column drops out.
        s.position = Vector3(m[0]) * u.position.x + Vector3(m[1]) * u.position.y + Vector3(m[3]);
        s.normal = Vector3(0, 0, -1);
        s.uv = u.uv;
        s.color = MultiplyAlpha(u.color, e.alpha);
        // White, since the tint and the group alpha are already in the vertex colour.
        s.instanceColor = Vector4(1);
        s.instanceParams = u.params;
    }
    // Mesh indices count from the start of the mesh. In a segment starting at vertex 40, index 42
    // with a base of 8 becomes 42 - 40 + 8 = 10.
    for (std::uint32_t k = 0; k < seg.indexCount; ++k) indexOut[k] = mesh.indices[seg.firstIndex + k] - seg.firstVertex + base;
}

// Whether two elements can go into one draw call. The clip belongs to the key because the scissor
// is set per batch; it is ignored when neither element has one.
bool UiModule::SameKey(const Element& a, const Element& b) {
    return a.texture == b.texture && a.hasClip == b.hasClip && (!a.hasClip || a.clip == b.clip);
}

// How many layers above must lie over below when they overlap: 0 lets them share one, where the
// index then settles the order.
int UiModule::Gap(const Element& below, const Element& above) {
    // Parts of one graphic keep their order, like different keys.
    return SameKey(below, above) && below.graphic != above.graphic ? 0 : 1;
}

// The ranges include both ends: columns 2 to 4 and rows 1 to 2 are 3 * 2 = 6 cells.
bool UiModule::IsBig(int cx0, int cy0, int cx1, int cy1) { return (cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kMaxCells; }

// Bounds outside the grid area fall into its edge cells. Patch may grow bounds past the area, and
// since all elements are clamped alike, two that overlap still share a cell.
void UiModule::CellRange(const CanvasData& cd, const Rect& b, int& cx0, int& cy0, int& cx1, int& cy1) {
    auto cell = [](float v, float origin, float size, int count) {
        const float c = std::floor((v - origin) / size);
        if (!(c > 0)) return 0;  // NaN too
        // An edge exactly on the far side belongs to the last cell: 100 over cells of 25 gives 4,
        // which becomes 3 of 4 columns. Comparing as float first keeps huge values out of the cast
        // to int.
        return c >= static_cast<float>(count) ? count - 1 : static_cast<int>(c);
    };
    cx0 = cell(b.x, cd.gridArea.x, cd.cellW, cd.gridCols);
    cx1 = cell(b.xMax(), cd.gridArea.x, cd.cellW, cd.gridCols);
    cy0 = cell(b.y, cd.gridArea.y, cd.cellH, cd.gridRows);
    cy1 = cell(b.yMax(), cd.gridArea.y, cd.cellH, cd.gridRows);
}

// ---- drawing ----

Material& UiModule::MaterialFor(const std::shared_ptr<Texture>& texture) {
    auto it = materials_.find(texture.get());
    if (it != materials_.end()) return *it->second;
    auto m = std::make_shared<Material>(shader_);
    m->SetName("UI");
    // Graphics without a texture share the entry under null, which draws with the white texture
    // and so shows the plain vertex colour.
    m->SetMainTexture(texture ? texture : std::static_pointer_cast<Texture>(Texture2D::whiteTexture()));
    return *materials_.emplace(texture.get(), std::move(m)).first->second;
}

void UiModule::Draw(RenderDevice& device, CanvasData& cd) {
    for (const Batch& b : cd.batches) {
        if (b.indexCount == 0) continue;
        if (b.hasClip) {
            RectInt r{static_cast<int>(std::floor(b.clip.x)), static_cast<int>(std::floor(b.clip.y)),
                      static_cast<int>(std::ceil(b.clip.width)), static_cast<int>(std::ceil(b.clip.height))};
            // Nothing can show through an empty clip; leaving before the scissor is set means
            // there is none to undo.
            if (r.width <= 0 || r.height <= 0) continue;
            device.SetScissor(&r);
        }
        auto it = materials_.find(b.texture);
        if (it == materials_.end()) continue;
        device.DrawStream(cd.vertices.data() + b.firstVertex, static_cast<int>(b.vertexCount),
                          cd.indices.data() + b.firstIndex, static_cast<int>(b.indexCount), *it->second);
        // Taken off again so that the next batch, which may have no clip, is not cut by this one.
        if (b.hasClip) device.SetScissor(nullptr);
        ++stats_.drawCalls;
        stats_.vertices += static_cast<int>(b.vertexCount);
    }
}

namespace {
// Drawn in the screen overlay pass: overlay canvases, and camera canvases that have no camera.
bool DrawsOnTop(const Canvas& c) {
    return c.renderMode() == RenderMode::ScreenSpaceOverlay ||
           (c.renderMode() == RenderMode::ScreenSpaceCamera && !c.renderCamera());
}
}  // namespace

void UiModule::DrawOverlay(RenderDevice& device) {
    // With nothing to draw no pass is begun, and the depth is not cleared either.
    if (std::none_of(hitOrder_.begin(), hitOrder_.end(), [](const CanvasData* cd) { return DrawsOnTop(*cd->canvas); }))
        return;
    PassDesc pass;
    pass.viewport = {0, 0, Screen::width(), Screen::height()};
    pass.clearDepth = true;  // over everything the cameras drew
    device.BeginPass(pass);
    CameraUniforms u;
    u.view = Matrix4x4(1);
    // One unit per pixel, to match where PlaceRoot puts these canvases. The deep range keeps
    // elements moved or turned out of the plane from being cut off.
    u.projection = glm::ortho(0.f, float(Screen::width()), 0.f, float(Screen::height()), -10000.f, 10000.f);
    device.SetCamera(u);
    // Lowest sorting order first, so higher ones draw on top.
    for (auto it = hitOrder_.rbegin(); it != hitOrder_.rend(); ++it)
        if (DrawsOnTop(*(*it)->canvas)) Draw(device, **it);
}

void UiModule::DrawForCamera(RenderDevice& device, Camera& camera) {
    bool set = false;
    for (auto it = hitOrder_.rbegin(); it != hitOrder_.rend(); ++it) {
        Canvas* c = (*it)->canvas;
        if (c->renderMode() == RenderMode::ScreenSpaceOverlay) continue;
        // A camera canvas without a camera also leaves here, as null is not this camera;
        // DrawOverlay draws it.
        if (c->renderMode() == RenderMode::ScreenSpaceCamera && c->renderCamera() != &camera) continue;
        // A world canvas is drawn by every camera that sees its layer.
        if (c->renderMode() == RenderMode::WorldSpace && !(camera.cullingMask() & (1 << c->gameObject()->layer())))
            continue;
        // The camera is set up at the first canvas that needs it, so a camera showing no canvas is
        // left alone.
        if (!set) {
            CameraUniforms u;
            u.view = camera.worldToCameraMatrix();
            u.projection = camera.projectionMatrix();
            u.position = camera.transform()->position();
            device.SetCamera(u);
            set = true;
        }
        Draw(device, **it);
    }
}

// ---- hit tests ----

bool UiModule::Raycast(const Vector2& p, Hit& out) const {
    for (const CanvasData* cd : hitOrder_) {
        // Walk adds a parent's hit before its children's, so reading backwards meets the topmost
        // graphic first, and the first match is the answer. out is written only on a hit.
        for (auto it = cd->hits.rbegin(); it != cd->hits.rend(); ++it) {
            if (!it->screen.Contains(p)) continue;
            // A graphic scrolled out of its mask cannot be hit, though its own rectangle still
            // contains the point.
            if (it->hasClip && !it->clip.Contains(p)) continue;
            out.graphic = it->graphic;
            out.gameObject = it->graphic->gameObject();
            out.canvas = cd->canvas;
            return true;
        }
    }
    return false;
}

}  // namespace tf
