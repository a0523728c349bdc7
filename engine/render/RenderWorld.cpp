/*
 * Tracks the enabled renderers and turns them into a sorted list of draw keys. Add and Remove edit
 * two parallel arrays and flag the structure as changed; Sync then refreshes the entries and
 * rebuilds the list if that turned up a change the keys depend on. Changes to meshes, materials
 * and transforms are found by comparing stored version numbers with current ones. Keys refer to
 * entries by index, so after a Remove the list must not be used until Sync has run.
 */
#include "engine/render/RenderWorld.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

namespace tf {

TF_ENGINE_MODULE(RenderWorld, ModuleOrder::Render);

namespace {
// What the lists read as between engine runs: always empty, since nothing is enabled without an engine.
template <class T>
std::vector<T*>& None() {
    // Callers get a mutable reference, so anything they left in the list is dropped here.
    static std::vector<T*> v;
    v.clear();
    return v;
}
}  // namespace

RenderWorld::RenderWorld() {
    current_ = this;
    cameras_.reserve(8);
    lights_.reserve(4);
}

RenderWorld::~RenderWorld() {
    // A newer world may already have taken current_ in its constructor; destroying the old one
    // must not clear that.
    if (current_ == this) current_ = nullptr;
}

std::vector<Camera*>& RenderWorld::cameras() { return current_ ? current_->cameras_ : None<Camera>(); }
std::vector<Renderer*>& RenderWorld::renderers() { return current_ ? current_->renderers_ : None<Renderer>(); }
std::vector<Light*>& RenderWorld::lights() { return current_ ? current_->lights_ : None<Light>(); }
std::vector<ParticleSystem*>& RenderWorld::particleSystems() {
    return current_ ? current_->particleSystems_ : None<ParticleSystem>();
}

// Renderers are many: they keep their index for a constant-time removal.
void RenderWorld::Add(Renderer* r) {
    // An index of 0 or more means already listed, so a second Add does nothing. Without a world
    // the index stays -1 and the renderer is not remembered.
    if (r->worldIndex_ >= 0 || !current_) return;
    auto& list = current_->renderers_;
    r->worldIndex_ = static_cast<int>(list.size());
    list.push_back(r);
    RenderEntry e;
    e.renderer = r;
    e.gameObject = r->gameObject();
    e.transform = e.gameObject ? e.gameObject->transform() : nullptr;
    e.kind = r->kind();
    current_->entries_.push_back(e);
    current_->structureChanged_ = true;
}

void RenderWorld::Remove(Renderer* r) {
    if (r->worldIndex_ < 0) return;
    auto i = static_cast<std::size_t>(r->worldIndex_);
    // Reset even when no world is left, so a renderer that outlives its world can be added to the
    // next one.
    r->worldIndex_ = -1;
    if (!current_) return;
    auto& list = current_->renderers_;
    // The last one moves into the gap (and its index with it), unless it is the one leaving.
    auto& entries = current_->entries_;
    // Removing A from [A, B, C] gives [C, B], with C's index now 0. Both arrays get the same move,
    // which keeps entries_[i] describing renderers_[i].
    if (i < list.size() && list[i] == r) {  // else the run that held it has ended
        if (i + 1 < list.size()) {
            list[i] = list.back();
            list[i]->worldIndex_ = static_cast<int>(i);
            entries[i] = std::move(entries.back());
        }
        list.pop_back();
        entries.pop_back();
        current_->structureChanged_ = true;
    }
}

void RenderWorld::MaterialsChanged(Renderer* r) { ++r->materialsVersion_; }

// Needs no running world: the blank entry starts out fresh, so a single Refresh fills it in, and
// the result can go straight to AppendKeys.
bool RenderWorld::Describe(Renderer& r, RenderEntry& out) {
    out = {};
    out.renderer = &r;
    out.gameObject = r.gameObject();
    out.transform = out.gameObject ? out.gameObject->transform() : nullptr;
    out.kind = r.kind();
    Refresh(out);
    return out.drawable;
}

// Works in two steps: a changed mesh or material slot re-evaluates drawable and discards the
// cached transform version, then a changed transform updates matrix and bounds. A plain move
// returns false, since no key holds the matrix.
bool RenderWorld::Refresh(RenderEntry& e) {
    Renderer& r = *e.renderer;
    bool keysChanged = false;
    const Mesh* mesh = nullptr;
    if (e.kind == RendererKind::Skinned) {
        mesh = static_cast<SkinnedMeshRenderer&>(r).sharedMeshPointer();
    } else {
        MeshFilter* f = e.filter.get();
        if (!f && e.gameObject) {
            f = e.gameObject->GetComponent<MeshFilter>();
            e.filter = f;
        }
        mesh = f ? f->sharedMeshPointer() : nullptr;
    }
    const std::uint64_t meshVersion = mesh ? mesh->version() : 0;
    if (e.fresh || mesh != e.mesh || meshVersion != e.meshVersion || r.materialsVersion_ != e.materialsVersion) {
        e.mesh = mesh;
        e.meshVersion = meshVersion;
        e.materialsVersion = r.materialsVersion_;
        const bool hasMesh = mesh && (e.kind == RendererKind::Skinned ? mesh->isSkinned() : mesh->vertexCount() > 0);
        e.drawable = e.transform && hasMesh && !r.sharedMaterials().empty();
        // The all-ones value makes the version comparison below fail, so bounds are recomputed
        // even when the transform has not moved.
        e.transformVersion = ~std::uint64_t{0};  // bounds follow the mesh too
        keysChanged = true;
    }
    if (e.kind == RendererKind::Mesh && e.drawable && (e.fresh || e.transform->version() != e.transformVersion)) {
        e.transformVersion = e.transform->version();
        e.model = e.transform->localToWorldMatrix();
        e.bounds = TransformBounds(mesh->bounds(), e.model);
        // A negative determinant means the matrix flips handedness: scale (-1, 1, 1) gives -1,
        // while (-1, -1, 1) gives 1 and counts as unmirrored. The flag is part of the sort order,
        // so a flip needs a rebuild.
        const bool mirrored = glm::determinant(glm::mat3(e.model)) < 0;
        if (mirrored != e.mirrored) keysChanged = true;
        e.mirrored = mirrored;
    }
    e.fresh = false;
    return keysChanged;
}

void RenderWorld::AppendKeys(const RenderEntry& e, std::uint32_t index, std::vector<DrawKey>& out) {
    if (!e.drawable) return;
    const auto& mats = e.renderer->sharedMaterials();
    // The shorter side wins: 3 submeshes with 2 materials yield at most 2 keys, and surplus
    // materials are ignored.
    const int subs = std::min<int>(e.mesh->subMeshCount(), static_cast<int>(mats.size()));
    for (int s = 0; s < subs; ++s) {
        const Material* m = mats[static_cast<std::size_t>(s)].get();
        if (!m || !m->shader() || e.mesh->GetTriangles(s).empty()) continue;
        DrawKey k;
        k.key = m->batchKey();
        k.material = m;
        k.mesh = e.mesh;
        k.materialVersion = m->version();
        k.entry = index;
        k.submesh = s;
        k.queue = m->renderQueue();
        k.mirrored = e.mirrored;
        k.small = e.kind == RendererKind::Mesh && e.mesh->vertexCount() <= RenderPipeline::kStreamVertexLimit;
        k.transparent = m->isTransparent();
        out.push_back(k);
    }
}

void RenderWorld::SortKeys(std::vector<DrawKey>& keys) {
    // Objects that can share draws end up next to each other; the entry breaks ties, so the order
    // does not depend on the sort.
    std::sort(keys.begin(), keys.end(), [](const DrawKey& a, const DrawKey& b) {
        // Lower queues must come first; the later fields group like with like, and the order of
        // the pointers themselves has no meaning.
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.key != b.key) return a.key < b.key;
        if (a.material != b.material) return a.material < b.material;
        if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.submesh != b.submesh) return a.submesh < b.submesh;
        return a.entry < b.entry;
    });
}

void RenderWorld::Rebuild() {
    drawList_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) AppendKeys(entries_[i], static_cast<std::uint32_t>(i), drawList_);
    SortKeys(drawList_);
    structureChanged_ = false;
    ++rebuilds_;
}

bool RenderWorld::Sync() {
    bool changed = structureChanged_;
    // The |= calls Refresh for every entry even once changed is true; a short-circuiting || would
    // leave later entries stale.
    for (RenderEntry& e : entries_) changed |= Refresh(e);
    bool edited = false;
    if (!changed) {
        // A material edited in place: only a change of what the keys hold re-sorts.
        for (DrawKey& k : drawList_) {
            const Material& m = *k.material;
            if (m.version() == k.materialVersion) continue;
            // Stored so the same edit is not reported again by the next call. Stopping early below
            // is fine, because Rebuild makes all keys anew with current versions.
            k.materialVersion = m.version();
            edited = true;
            if (!m.shader() || m.batchKey() != k.key || m.renderQueue() != k.queue || m.isTransparent() != k.transparent) {
                changed = true;
                break;
            }
        }
    }
    if (changed) Rebuild();
    return changed || edited;
}

}  // namespace tf
