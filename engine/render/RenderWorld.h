// RenderWorld: the live cameras, renderers, lights and particle systems of the engine run, an engine
// module made at start. Components enter it when they are enabled and active and leave it when they
// stop being so; the renderer and Camera::main read it.
// For renderers it keeps what a frame needs in arrays: one entry per renderer (its mesh, world matrix
// and bounds, brought up to date when its transform, mesh or materials change) and the draw list, one
// key per drawn submesh sorted by material state, re-sorted only when a key changed. Sync() does that
// once per frame; a steady frame walks no scene, casts nothing and allocates nothing.
#pragma once

#include "engine/app/EngineLoop.h"
#include "engine/core/Math.h"
#include "engine/object/Object.h"

#include <cstdint>
#include <vector>

namespace tf {

class Camera;
class GameObject;
class Light;
class Material;
class Mesh;
class MeshFilter;
class ParticleSystem;
class Renderer;
class Transform;

enum class RendererKind : std::uint8_t { Mesh, Skinned };

// One renderer as the frame sees it.
struct RenderEntry {
    Renderer* renderer = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    RendererKind kind = RendererKind::Mesh;
    Ref<MeshFilter> filter;  // mesh renderers: found once, looked for again while missing
    const Mesh* mesh = nullptr;
    std::uint64_t meshVersion = 0;
    std::uint64_t transformVersion = 0;
    std::uint64_t materialsVersion = 0;
    Matrix4x4 model{1};
    Bounds bounds;  // world space
    bool mirrored = false;
    bool drawable = false;  // has a mesh with vertices and at least one material slot
    bool fresh = true;      // nothing cached yet
};

// One submesh of one renderer with its material, in the order opaque objects are batched.
struct DrawKey {
    std::uint64_t key = 0;  // the material's batch key
    const Material* material = nullptr;
    const Mesh* mesh = nullptr;
    std::uint64_t materialVersion = 0;
    std::uint32_t entry = 0;
    int submesh = 0;
    int queue = 0;
    bool mirrored = false;
    bool small = false;
    bool transparent = false;
};

class RenderWorld final : public EngineService {
public:
    RenderWorld();
    ~RenderWorld() override;

    // The running engine's world, or nullptr.
    static RenderWorld* current() { return current_; }

    // The running engine's lists (empty when no engine runs).
    static std::vector<Camera*>& cameras();
    static std::vector<Renderer*>& renderers();
    static std::vector<Light*>& lights();
    static std::vector<ParticleSystem*>& particleSystems();

    static void Add(Renderer* r);
    static void Remove(Renderer* r);
    // A renderer's material slots were reassigned.
    static void MaterialsChanged(Renderer* r);
    template <class T> static void AddTo(std::vector<T*>& list, T* item) {
        for (T* x : list)
            if (x == item) return;
        list.push_back(item);
    }
    template <class T> static void RemoveFrom(std::vector<T*>& list, T* item) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }

    // Brings entries and the draw list up to date with the renderers (once per frame, before drawing).
    // True when anything the draw list shows changed since the last call (a renderer came or went, a
    // mesh or material slot changed, a drawn material was edited).
    bool Sync();
    const std::vector<RenderEntry>& entries() const { return entries_; }
    const std::vector<DrawKey>& drawList() const { return drawList_; }
    // How many times the draw list was rebuilt and sorted (tests: a steady frame sorts nothing).
    std::uint64_t rebuilds() const { return rebuilds_; }

    // Fills out an entry for a renderer outside the world (one-off passes); false when it draws nothing.
    static bool Describe(Renderer& r, RenderEntry& out);
    // Appends the draw keys of entry `index` to `out`, unsorted.
    static void AppendKeys(const RenderEntry& e, std::uint32_t index, std::vector<DrawKey>& out);
    static void SortKeys(std::vector<DrawKey>& keys);

private:
    static bool Refresh(RenderEntry& e);  // true when what the draw list holds for it changed
    void Rebuild();

    static inline RenderWorld* current_ = nullptr;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<RenderEntry> entries_;  // parallel to renderers_
    std::vector<DrawKey> drawList_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particleSystems_;
    bool structureChanged_ = true;
    std::uint64_t rebuilds_ = 0;
};

}  // namespace tf
