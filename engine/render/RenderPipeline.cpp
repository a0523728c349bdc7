/*
 * Draws the scene's cameras through the render device and decides whether a frame needs drawing at
 * all. RenderFrame syncs the render world, then sends each base camera and its overlay stack
 * through DrawCamera, which culls the world's entries into opaque and transparent items. Opaque
 * items are grouped by material state and drawn nearest group first; transparent ones go from far
 * to near. Both paths instance runs of one mesh and merge lone small meshes into streams built on
 * the CPU. The item, group and stream vectors are members reused by one camera after another, so a
 * second draw must not begin while one is filling them.
 */
#include "engine/render/RenderPipeline.h"

#include "engine/app/FrameGovernor.h"
#include "engine/core/CompatBit.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace tf {

// One submesh or one particle system to draw. Exactly one of model, bones and particles is set,
// and that choice picks the drawing path. The pointers are borrowed from the world's entries,
// materials and components, so an item is good just for the draw it was collected for.
struct RenderPipeline::Item {
    const Matrix4x4* model = nullptr;  // the entry's world matrix
    const Material* material = nullptr;
    const Mesh* mesh = nullptr;
    const ParticleSystem* particles = nullptr;
    const Matrix4x4* bones = nullptr;  // a skinned mesh: drawn alone with its bone matrices
    int boneCount = 0;
    std::uint64_t key = 0;
    std::uint64_t stamp = 0;  // changes when the vertices it adds to a stream would
    float distance = 0;  // along the camera's view axis
    int submesh = 0;
    int queue = 0;
    bool mirrored = false;
    bool small = false;
};

// The six planes of the view volume, as (normal, d) with the inside where dot(n, p) + d >= 0.
struct RenderPipeline::Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4x4& vp) {
        // A point is inside when -w <= x, y, z <= w in clip space, so each plane is the matrix's w
        // row plus or minus another row. glm stores columns, hence the transpose. For the left
        // side, x >= -w becomes dot(row3 + row0, p) >= 0. The planes are not normalised: Sees
        // compares with zero, and a plane's length scales all its terms alike.
        const glm::mat4 t = glm::transpose(vp);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    // r is how far the box reaches along the plane's normal. A box is rejected when it lies wholly
    // outside one plane: with normal (1, 0, 0) and d = 1, a centre at x = -3 gives -2, so an
    // extent of 1 is culled and an extent of 2 just touches and stays. A box beyond a corner of
    // the volume can pass all six tests, which costs a draw but loses no object.
    bool Sees(const Bounds& b) const {
        for (const Vector4& p : planes) {
            Vector3 n(p);
            float r = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w + r < 0) return false;
        }
        return true;
    }
};

namespace {
// An FNV-1a style step over a whole 64-bit word. The result depends on the order of the calls, so
// swapping two values changes the hash.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 0x100000001b3ull; }
// Hashes the float's bits: converted to integers, 0.25 and 0.75 would both become 0 and a change
// between them would go unseen.
std::uint64_t Mix(std::uint64_t h, float f) { return Mix(h, std::uint64_t{tf::BitCast<std::uint32_t>(f)}); }
// Pointers are 32 bits in the browser, where a bare uintptr_t would match the float overload as well.
std::uint64_t Mix(std::uint64_t h, const void* p) { return Mix(h, std::uint64_t{reinterpret_cast<std::uintptr_t>(p)}); }
std::uint64_t Mix(std::uint64_t h, const Color& c) { return Mix(Mix(Mix(Mix(h, c.r), c.g), c.b), c.a); }

// Distance along the view axis: camera space looks down -z.
float DepthOf(const Matrix4x4& view, const Vector3& p) {
    // Needs just the view matrix's third row. The sign is turned so that larger means farther and
    // negative means behind the camera: with an identity view, a point at z = -5 has depth 5.
    return -(view[0][2] * p.x + view[1][2] * p.y + view[2][2] * p.z + view[3][2]);
}
}  // namespace

TF_ENGINE_MODULE(RenderPipeline, ModuleOrder::Render);

RenderPipeline::RenderPipeline() : device_(std::make_unique<NullDevice>()) {}

RenderPipeline::~RenderPipeline() {
    // The render hook captures this, so it is removed before the members go.
    Detach();
    device_.reset();
}

void RenderPipeline::SetDevice(std::unique_ptr<RenderDevice> device) {
    // A null argument becomes a NullDevice, so the drawing code never has to test device_. The new
    // device is constructed before the old one is destroyed.
    device_ = device ? std::move(device) : std::make_unique<NullDevice>();
    // Built-in shaders are compiled at once, so a broken one shows at start, not at its first draw.
    for (const auto& s : Shader::BuiltIns()) device_->PrepareShader(*s);
}

void RenderPipeline::Attach(EngineLoop& loop) {
    // Attaching again to the same loop does nothing, so the hook is not added twice; another loop
    // takes the pipeline over from the first.
    if (loop_ == &loop) return;
    Detach();
    loop_ = &loop;
    renderToken_ = loop.hooks().render.Add([this] {
        // Runs before the idle test because the scale is part of the fingerprint: a new scale
        // makes NeedsFrame ask for a draw in the same frame.
        if (adaptive_) FollowFrameTimes();
        if (skipIdle_ && !NeedsFrame()) {
            ++framesSkipped_;
            return;
        }
        RenderFrame();
    });
}

void RenderPipeline::Detach() {
    // May be called when nothing is attached, as Attach and the destructor do.
    if (loop_) loop_->hooks().render.Remove(renderToken_);
    loop_ = nullptr;
    renderToken_ = 0;
}

void RenderPipeline::SetAdaptiveScale(bool on) {
    // Turning it on or off starts over at full scale, with no measurements and no scaled target
    // kept from before.
    adaptive_ = on;
    scaler_.Reset();
    worldScale_ = 1;
    worldTarget_.reset();
}

// The budget is the period the platform paces this frame to: the resting rate while a screen rests.
void RenderPipeline::FollowFrameTimes() {
    // A target rate of zero or less counts as 60. With a target of 60 and a resting rate of 30 the
    // budget is 1/30 s rather than 1/60 s, so the longer frames of a resting screen are not taken
    // for slow ones.
    int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
    if (const int resting = FrameGovernor::restingRate(); resting > 0 && resting < fps) fps = resting;
    if (!scaler_.Sample(Time::unscaledDeltaTime(), 1.0 / fps)) return;
    worldScale_ = scaler_.scale();
    // At full scale cameras draw straight to their target, so the scaled texture would just hold
    // memory.
    if (worldScale_ >= 1) worldTarget_.reset();
    Log::Infof("Render scale {:.2f}: frames took {:.1f} ms against {:.1f} ms", worldScale_, scaler_.lastMean() * 1000,
               1000.0 / fps);
}

RenderTexture* RenderPipeline::WorldTargetFor(const Camera& base) {
    // Null means the camera draws straight to its target: at full scale, or when it has a texture
    // of its own, whose size must not change with the screen's load.
    if (worldScale_ >= 1 || base.targetTexturePointer()) return nullptr;
    // Rounded up, so a viewport inside the screen still fits after Scaled rounds it to the nearest
    // pixel. A 540 x 960 screen at 0.75 gives 405 x 720; the lower limit of 1 keeps an empty
    // screen from asking for an empty texture.
    const int w = std::max(1, static_cast<int>(std::ceil(static_cast<float>(Screen::width()) * worldScale_)));
    const int h = std::max(1, static_cast<int>(std::ceil(static_cast<float>(Screen::height()) * worldScale_)));
    if (!worldTarget_) {
        worldTarget_ = std::make_shared<RenderTexture>(w, h);
        worldTarget_->SetName("World (scaled)");
        worldTarget_->SetFilterMode(FilterMode::Bilinear);
    }
    // Called for an existing target too, so that it follows changes of the scale and of the screen
    // size.
    worldTarget_->Resize(w, h);
    return worldTarget_.get();
}

namespace {
RectInt Scaled(const Rect& r, float s) {
    // Rounds the edges and takes the size from their difference, so neighbouring rectangles still
    // meet. At half scale, x 0 to 5 and x 5 to 10 become 0 to 3 and 3 to 5; rounding the widths
    // instead would give 3 and 3, which overlap.
    const int x = static_cast<int>(std::lround(r.x * s)), y = static_cast<int>(std::lround(r.y * s));
    return {x, y, static_cast<int>(std::lround((r.x + r.width) * s)) - x, static_cast<int>(std::lround((r.y + r.height) * s)) - y};
}
}  // namespace

void RenderPipeline::BlitWorld(const Camera& base) {
    // One rectangle at two scales: where the camera drew in the scaled target, and where it
    // belongs on the screen. worldTarget_ must exist, so this follows a WorldTargetFor that
    // returned it.
    const Rect r = base.pixelRect();
    device_->BlitToScreen(*worldTarget_, Scaled(r, worldScale_), Scaled(r, 1));
}

void RenderPipeline::SetSkipIdleFrames(bool on) {
    skipIdle_ = on;
    // Cleared even when the value stays the same, which makes the next NeedsFrame return true.
    drawnSinceSkipOn_ = false;
}

// What the picture depends on besides the render world's own versions.
std::uint64_t RenderPipeline::Fingerprint() const {
    std::uint64_t h = 0xcbf29ce484222325ull;
    h = Mix(h, Transform::globalVersion());
    // Width and height share one word. The height passes through 32 bits unsigned, so it cannot
    // spill into the width's half.
    h = Mix(h, static_cast<std::uint64_t>(Screen::width()) << 32 | static_cast<std::uint32_t>(Screen::height()));
    h = Mix(h, worldScale_);
    for (const Camera* c : RenderWorld::cameras()) {
        h = Mix(h, static_cast<const void*>(c));
        // The mask is narrowed to 32 bits unsigned first: a mask of -1 widened directly would set
        // all the upper bits and hide the clear flags and the render type.
        h = Mix(h, static_cast<std::uint64_t>(c->clearFlags()) << 40 | static_cast<std::uint64_t>(c->renderType()) << 32 |
                       static_cast<std::uint32_t>(c->cullingMask()));
        h = Mix(Mix(h, c->backgroundColor()), c->depth());
        h = Mix(h, static_cast<const void*>(c->targetTexturePointer()));
        h = Mix(h, std::uint64_t{c->cameraStack().size()});
        const Rect r = c->pixelRect();
        h = Mix(Mix(Mix(Mix(h, r.x), r.y), r.width), r.height);
        // The whole matrix is mixed in, so anything that changes the projection counts without
        // being listed here.
        const Matrix4x4 p = c->projectionMatrix();
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) h = Mix(h, p[i][j]);
    }
    for (const Light* l : RenderWorld::lights())
        h = Mix(Mix(Mix(h, static_cast<std::uint64_t>(l->type())), l->color()), l->intensity());
    h = Mix(h, RenderSettings::ambientLight());
    // A layer decides which culling masks let an object through, so moving one to another layer
    // can change the picture.
    if (RenderWorld* world = RenderWorld::current())
        for (const RenderEntry& e : world->entries()) h = Mix(h, static_cast<std::uint64_t>(e.gameObject ? e.gameObject->layer() : 0));
    return h;
}

// There is no early return on purpose: Sync has to run, and changesSeen_ and fingerprint_ have to
// be brought up to date even when an earlier test already found a change. Otherwise a change that
// was just drawn would be found again in the next frame.
bool RenderPipeline::NeedsFrame() {
    RenderWorld* world = RenderWorld::current();
    bool changed = world ? world->Sync() : false;
    changed |= !drawnSinceSkipOn_;
    if (loop_ && loop_->changesReported() != changesSeen_) {
        changesSeen_ = loop_->changesReported();
        changed = true;
    }
    // Live particles count as a change in each frame. A playing system without particles counts
    // too, since it may emit some.
    for (const ParticleSystem* ps : RenderWorld::particleSystems())
        if (ps->particleCount() > 0 || ps->isPlaying()) changed = true;
    const std::uint64_t f = Fingerprint();
    changed |= f != fingerprint_;
    fingerprint_ = f;
    // A safety net for what nobody reports (the window uncovered, a change no module knows of):
    // an idle screen is still drawn about once a second.
    changed |= framesSkipped_ - skippedAtLastDraw_ >= kMaxSkippedFrames;
    // The skip count is not reset; the difference to this mark is the length of the present run of
    // skipped frames.
    if (changed) skippedAtLastDraw_ = framesSkipped_;
    return changed;
}

void RenderPipeline::RenderFrame() {
    stats_ = {};
    // Counted before the stream cache is aged and used, so both work with the number of the
    // current frame.
    ++framesDrawn_;
    drawnSinceSkipOn_ = true;
    if (RenderWorld* world = RenderWorld::current()) {
        world->Sync();
        // Entries moved or went: a kept stream may name what is no longer there.
        if (world->rebuilds() != streamCacheWorld_) {
            // Kept streams recognise an object by the address of its model matrix, and after a
            // rebuild that address may belong to another object.
            streamCacheWorld_ = world->rebuilds();
            streamCache_.clear();
        }
    }
    // Streams of cameras or materials not drawn for a while go.
    std::erase_if(streamCache_, [this](const CachedStream& c) { return c.usedInFrame + 120 < framesDrawn_; });
    device_->BeginFrame(Screen::width(), Screen::height());
    bool screenDrawn = false;
    Camera::GetAllCameras(cameras_);
    for (Camera* c : cameras_) {
        // Overlay cameras are reached through the stack of a base camera, so one that is in no
        // stack is not drawn.
        if (c->renderType() != CameraRenderType::Base) continue;
        RenderTexture* scaled = WorldTargetFor(*c);
        DrawCamera(*c, *c, true, scaled);
        for (const auto& overlay : c->cameraStack()) {
            Camera* o = overlay.get();
            // Passes over empty slots, the base itself, which would be drawn twice, disabled
            // cameras and cameras that are not overlays.
            if (!o || o == c || !o->isActiveAndEnabled() || o->renderType() != CameraRenderType::Overlay) continue;
            // An overlay that keeps the world's depth draws with it; the first that clears depth starts
            // the full-resolution part.
            if (scaled && o->clearDepth()) {
                // From here on the stack draws straight to the screen. For a world camera, an
                // overlay that keeps depth and then two interface overlays, the first two share
                // the scaled target and both interface cameras stay sharp, even if the second
                // keeps depth.
                BlitWorld(*c);
                scaled = nullptr;
            }
            DrawCamera(*o, *c, false, scaled);
        }
        // No overlay cleared the depth, so the scaled picture has not been copied to the screen
        // yet.
        if (scaled) BlitWorld(*c);
        // A camera that draws into its own texture leaves the screen untouched, so it does not
        // count.
        if (!c->targetTexturePointer()) screenDrawn = true;
    }
    if (!screenDrawn) {  // nothing draws the screen: show black rather than last frame's leftovers
        PassDesc pass;
        pass.viewport = {0, 0, Screen::width(), Screen::height()};
        pass.clearColor = pass.clearDepth = true;
        device_->BeginPass(pass);
    }
    if (!screenOverlay.empty()) {
        // Neither clear flag is set: the overlay goes over the finished picture, across the whole
        // screen rather than one camera's viewport.
        PassDesc pass;
        pass.viewport = {0, 0, Screen::width(), Screen::height()};
        device_->BeginPass(pass);
        screenOverlay.Invoke();
    }
    device_->EndFrame();
    if (present) present();
}

// Draws one camera without its stack, at full resolution, and neither begins nor ends a device
// frame nor presents. The camera serves as its own base, so an overlay camera uses its own target
// and viewport here. Its draws are added to the present statistics.
void RenderPipeline::RenderCamera(Camera& camera) {
    if (RenderWorld* world = RenderWorld::current()) world->Sync();
    DrawCamera(camera, camera, camera.renderType() == CameraRenderType::Base);
}

void RenderPipeline::DrawCamera(Camera& camera, Camera& base, bool isBase, RenderTexture* into) {
    ++stats_.cameras;
    PassDesc pass;
    // Target and viewport come from the base even for an overlay, so a whole stack lands on the
    // same pixels.
    pass.target = into ? into : base.targetTexturePointer();
    const Rect r = base.pixelRect();
    pass.viewport = into ? Scaled(r, worldScale_)
                         : RectInt{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                                   static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
    // With an empty viewport there is no pass and cameraRendered is not raised, though the camera
    // has been counted.
    if (pass.viewport.width <= 0 || pass.viewport.height <= 0) return;
    if (isBase) {
        CameraClearFlags f = camera.clearFlags();
        // Skybox clears to the background colour just as SolidColor does; every mode but Nothing
        // clears the depth.
        pass.clearColor = f == CameraClearFlags::SolidColor || f == CameraClearFlags::Skybox;
        pass.clearDepth = f != CameraClearFlags::Nothing;
        pass.clearValue = camera.backgroundColor();
    } else {
        pass.clearDepth = camera.clearDepth();
    }
    device_->BeginPass(pass);

    const CameraUniforms u = Uniforms(camera.worldToCameraMatrix(), camera.projectionMatrix());
    device_->SetCamera(u);

    Frustum frustum(u.projection * u.view);
    items_.clear();
    transparent_.clear();
    const int mask = camera.cullingMask();
    if (RenderWorld* world = RenderWorld::current()) Collect(world->entries(), world->drawList(), mask, frustum, u.view);
    for (ParticleSystem* ps : RenderWorld::particleSystems()) {
        GameObject* g = ps->gameObject();
        // Particle systems are not tested against the frustum; the layer mask and an empty system
        // are the reasons to leave one out. The & 31 keeps the shift within an int's 32 bits.
        if (!g || ps->particleCount() == 0 || !(mask & (1 << (g->layer() & 31)))) continue;
        const Material* m = ps->material ? ps->material.get() : ParticleSystem::DefaultMaterial().get();
        if (!m->shader()) continue;
        ++stats_.visibleObjects;
        Item it;
        it.material = m;
        it.particles = ps;
        it.key = m->batchKey();
        // The whole system is sorted by the position of its object, not particle by particle, so
        // its particles are never interleaved with another object.
        it.distance = DepthOf(u.view, g->transform()->position());
        it.queue = m->renderQueue();
        transparent_.push_back(it);  // particles blend: always drawn after the opaque objects
    }

    // Set around the opaque draw alone: DrawRun takes a non-null camera as leave to keep its
    // merged streams from frame to frame.
    streamCamera_ = &camera;
    DrawOpaque();
    streamCamera_ = nullptr;
    DrawTransparent(u.view);
    cameraRendered.Invoke(camera);
}

CameraUniforms RenderPipeline::Uniforms(const Matrix4x4& view, const Matrix4x4& projection) const {
    CameraUniforms u;
    u.view = view;
    u.projection = projection;
    // The last column of the inverse view is the camera's place in the world: a view that moves
    // the world by (0, 0, -10) gives (0, 0, 10).
    u.position = Vector3(glm::inverse(view)[3]);
    // Without a sun the defaults stay: light travelling straight down, coloured black, so it adds
    // nothing.
    if (Light* sun = Light::sun()) {
        u.lightDirection = Vec::Normalized(sun->transform()->forward());
        Color c = sun->color() * sun->intensity();
        // The intensity has scaled the alpha as well, so alpha is set back to 1.
        u.lightColor = {c.r, c.g, c.b, 1};
    }
    u.ambient = RenderSettings::ambientLight();
    u.time = Time::time();
    return u;
}

void RenderPipeline::Collect(const std::vector<RenderEntry>& entries, const std::vector<DrawKey>& keys, int mask,
                             const Frustum& frustum, const Matrix4x4& view) {
    // Which renderers this camera sees, then their keys in draw-list order: the opaque queue comes out
    // already grouped by material state.
    visible_.resize(entries.size());
    depth_.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RenderEntry& e = entries[i];
        // The vectors are reused and still hold the last camera's answers, so this is cleared
        // before the tests. A hidden entry's depth_ stays old, which does no harm because it is
        // not read.
        visible_[i] = 0;
        if (!e.drawable || !e.gameObject || !(mask & (1 << (e.gameObject->layer() & 31)))) continue;
        Bounds wb = e.bounds;
        // A skinned mesh's bounds are asked of the renderer now instead of being taken from the
        // entry.
        if (e.kind == RendererKind::Skinned) wb = static_cast<SkinnedMeshRenderer*>(e.renderer)->bounds();
        if (!frustum.Sees(wb)) {
            ++stats_.culledObjects;
            continue;
        }
        // Without matrices there is nothing to pose the mesh with. Skipping it here also
        // guarantees that a skinned item's bones pointer is set, which is how the drawing code
        // tells it from a plain mesh.
        if (e.kind == RendererKind::Skinned && static_cast<SkinnedMeshRenderer*>(e.renderer)->SkinMatrices().empty()) continue;
        ++stats_.visibleObjects;
        visible_[i] = 1;
        depth_[i] = DepthOf(view, wb.center);
    }
    // A key stands for one submesh and names its entry by index, so an object with three materials
    // is culled once and may give three items.
    for (const DrawKey& k : keys) {
        if (!visible_[k.entry]) continue;
        const RenderEntry& e = entries[k.entry];
        Item it;
        it.material = k.material;
        it.mesh = k.mesh;
        it.key = k.key;
        it.distance = depth_[k.entry];
        it.submesh = k.submesh;
        it.queue = k.queue;
        it.mirrored = k.mirrored;
        it.small = k.small;
        if (e.kind == RendererKind::Skinned) {
            const auto& skin = static_cast<SkinnedMeshRenderer*>(e.renderer)->SkinMatrices();
            it.bones = skin.data();
            it.boneCount = static_cast<int>(skin.size());
        } else {
            it.model = &e.model;
            // Covers what AppendToStream bakes into vertices and indices: transform, mesh,
            // material values, submesh and winding. The last two share a word, so submesh 2
            // mirrored gives 5. Skinned items keep a stamp of 0, as they never enter a stream.
            it.stamp = Mix(Mix(Mix(Mix(e.transformVersion, e.meshVersion), k.material->version()),
                               static_cast<const void*>(k.mesh)),
                           static_cast<std::uint64_t>(k.submesh) << 1 | (k.mirrored ? 1u : 0u));
        }
        (k.transparent ? transparent_ : items_).push_back(it);
    }
}

// One draw call per object, since each has its own bones. The model matrix stays identity because
// the bone matrices already lead into world space.
void RenderPipeline::DrawSkinned(const Item& it) {
    InstanceData d;
    it.material->InstanceValues(d.color, d.params);
    device_->DrawSkinnedMesh(*it.mesh, it.submesh, *it.material, d, it.bones, it.boneCount);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(it.mesh->GetTriangles(it.submesh).size() / 3);
}

// Draws a given list of renderers with the caller's matrices, apart from the scene's cameras. It
// builds entries and keys of its own and then takes the same path as a camera.
void RenderPipeline::DrawRenderers(const std::vector<Renderer*>& renderers, const Matrix4x4& view,
                                   const Matrix4x4& projection, RenderTexture* target, const Color& clearColor) {
    PassDesc pass;
    pass.target = target;
    pass.viewport = target ? RectInt{0, 0, target->width(), target->height()} : RectInt{0, 0, Screen::width(), Screen::height()};
    pass.clearColor = pass.clearDepth = true;
    pass.clearValue = clearColor;
    device_->BeginPass(pass);
    const CameraUniforms u = Uniforms(view, projection);
    device_->SetCamera(u);
    Frustum frustum(projection * view);
    items_.clear();
    transparent_.clear();
    oneOffEntries_.clear();
    oneOffKeys_.clear();
    for (Renderer* r : renderers) {
        if (!r || !r->isActiveAndEnabled()) continue;
        // The entry is filled in place and taken back when Describe refuses the renderer.
        oneOffEntries_.emplace_back();
        if (!RenderWorld::Describe(*r, oneOffEntries_.back())) oneOffEntries_.pop_back();
    }
    for (std::size_t i = 0; i < oneOffEntries_.size(); ++i)
        RenderWorld::AppendKeys(oneOffEntries_[i], static_cast<std::uint32_t>(i), oneOffKeys_);
    RenderWorld::SortKeys(oneOffKeys_);
    // The mask of -1 lets every layer through. Collect stores the addresses of the entries'
    // matrices, so oneOffEntries_ must be complete by now and must not grow until the draws are
    // done.
    Collect(oneOffEntries_, oneOffKeys_, -1, frustum, view);
    DrawOpaque();
    DrawTransparent(view);
}

void RenderPipeline::DrawOpaque() {
    if (items_.empty()) return;
    // Items come in draw-list order (grouped by material state): group them, then draw the groups
    // nearest first.
    groups_.clear();
    // The key is a quick test and SameBatchState the deciding one, so different states with equal
    // keys stay apart. Items A, A, B at distances 9, 4 and 6 give group A with nearest 4 and group
    // B with 6: A is drawn first, although one of its items lies behind B.
    for (std::size_t i = 0; i < items_.size();) {
        std::size_t j = i + 1;
        float nearest = items_[i].distance;
        while (j < items_.size() && items_[j].queue == items_[i].queue && items_[j].key == items_[i].key &&
               items_[j].material->SameBatchState(*items_[i].material)) {
            nearest = std::min(nearest, items_[j].distance);
            ++j;
        }
        groups_.push_back({i, j, nearest, items_[i].queue});
        i = j;
    }
    // The queue order is binding. Within a queue, near groups go first so that the depth test can
    // reject what they hide.
    std::sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.nearest < b.nearest;
    });
    for (const Group& g : groups_) DrawRun(g.begin, g.end);
}

// Draws items [begin, end) that share a material state: same meshes instanced, lone small meshes merged.
void RenderPipeline::DrawRun(std::size_t begin, std::size_t end) {
    // The first material stands for the run, since all share its batch state; what differs between
    // objects goes through InstanceValues.
    const Material& material = *items_[begin].material;
    order_.clear();  // lone small meshes, for the stream
    for (std::size_t i = begin; i < end;) {
        const Item& first = items_[i];
        if (first.bones) {
            DrawSkinned(first);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        // Mirrored and plain copies are kept apart because the front face is set per draw, not per
        // instance. For cube, cube, rock, tree, with rock and tree small, the cubes become one
        // instanced draw and the other two wait in order_.
        while (j < end && !items_[j].bones && items_[j].mesh == first.mesh && items_[j].submesh == first.submesh &&
               items_[j].mirrored == first.mirrored)
            ++j;
        if (j - i == 1 && first.small) {
            order_.push_back(i);
        } else {
            instances_.clear();
            for (std::size_t k = i; k < j; ++k) {
                InstanceData d;
                d.model = *items_[k].model;
                items_[k].material->InstanceValues(d.color, d.params);
                instances_.push_back(d);
            }
            device_->DrawMesh(*first.mesh, first.submesh, material, instances_.data(), static_cast<int>(instances_.size()),
                              first.mirrored);
            ++stats_.drawCalls;
            if (instances_.size() > 1) ++stats_.instancedDraws;
            stats_.triangles += static_cast<int>(first.mesh->GetTriangles(first.submesh).size() / 3 * instances_.size());
        }
        i = j;
    }
    // A single leftover gains nothing from a stream, so its mesh is drawn directly and no vertices
    // are copied.
    if (order_.size() == 1) {
        const Item& it = items_[order_[0]];
        InstanceData d;
        d.model = *it.model;
        it.material->InstanceValues(d.color, d.params);
        device_->DrawMesh(*it.mesh, it.submesh, material, &d, 1, it.mirrored);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(it.mesh->GetTriangles(it.submesh).size() / 3);
        return;
    }
    // No camera means the draw came from DrawRenderers, whose entries are temporary: the addresses
    // a kept stream relies on would mean nothing next time.
    if (!streamCamera_) {
        for (std::size_t idx : order_) AppendToStream(items_[idx]);
        FlushStream(material);
        return;
    }
    // Merged streams are kept per camera and material state: rebuilt only when one of their objects
    // moved or changed.
    std::uint64_t signature = 0xcbf29ce484222325ull;
    // Covers which objects are in the stream, their order and their stamps, so adding, removing,
    // reordering or changing one leads to a rebuild.
    for (std::size_t idx : order_)
        signature = Mix(Mix(signature, static_cast<const void*>(items_[idx].model)), items_[idx].stamp);
    CachedStream* cached = nullptr;
    // The material is compared by address and is that of the run's first item. If another material
    // object comes to lead the run, a new stream is made and the old one ages out.
    for (CachedStream& c : streamCache_)
        if (c.camera == streamCamera_ && c.material == &material) cached = &c;
    if (!cached) {
        streamCache_.emplace_back();
        cached = &streamCache_.back();
        cached->camera = streamCamera_;
        cached->material = &material;
    }
    // RenderFrame drops a stream left unused for more than 120 drawn frames; skipped frames do not
    // age it.
    cached->usedInFrame = framesDrawn_;
    if (!cached->valid || cached->signature != signature) {
        // Objects that did not change since the stream was made keep their vertices (moved along in
        // the stream); the others are transformed again.
        // The order is the draw list's, so an object is found at or just after where the last one was.
        spans_.clear();
        // Where the search in the old spans goes on. It looks at up to eight spans: with old A, B,
        // C, D and new A, C, D, A is found at 0, C at 2 and D at 3, each starting after the last
        // hit. A miss leaves the position alone, and that object is simply transformed again.
        std::size_t next = 0;
        const std::size_t oldCount = cached->valid ? cached->spans.size() : 0;
        for (std::size_t n = 0; n < order_.size(); ++n) {
            const Item& it = items_[order_[n]];
            // The start offsets are taken before the object's data is appended; the two counts are
            // filled in from the growth afterwards.
            StreamSpan span{it.model, it.stamp, static_cast<std::uint32_t>(streamVertices_.size()),
                            static_cast<std::uint32_t>(streamIndices_.size()), 0, 0};
            const StreamSpan* old = nullptr;
            for (std::size_t j = next; j < oldCount && j < next + 8; ++j)
                if (cached->spans[j].model == it.model) {
                    old = &cached->spans[j];
                    next = j + 1;
                    break;
                }
            if (old && old->stamp == it.stamp) {
                streamVertices_.insert(streamVertices_.end(), cached->vertices.begin() + old->vertexBegin,
                                       cached->vertices.begin() + old->vertexBegin + old->vertexCount);
                // The old indices are moved by the difference of the starts. If the object moves
                // from vertex 100 to vertex 40, shift is 2^32 - 60, and index 105 wraps round to
                // 45.
                const std::uint32_t shift = span.vertexBegin - old->vertexBegin;  // wraps: unsigned arithmetic
                for (std::uint32_t i = 0; i < old->indexCount; ++i)
                    streamIndices_.push_back(cached->indices[old->indexBegin + i] + shift);
            } else {
                AppendToStream(it);
            }
            span.vertexCount = static_cast<std::uint32_t>(streamVertices_.size()) - span.vertexBegin;
            span.indexCount = static_cast<std::uint32_t>(streamIndices_.size()) - span.indexBegin;
            spans_.push_back(span);
        }
        // Swapped, not copied: both sides keep their capacity for the next change.
        cached->vertices.swap(streamVertices_);
        cached->indices.swap(streamIndices_);
        cached->spans.swap(spans_);
        cached->signature = signature;
        cached->valid = true;
        // After the swap these hold the old stream. They must be emptied, because the next user
        // appends to them and counts its offsets from 0.
        streamVertices_.clear();
        streamIndices_.clear();
    }
    // A run without lone small meshes arrives here with an empty stream, and nothing is drawn.
    DrawStreamOf(cached->vertices, cached->indices, material);
}

void RenderPipeline::DrawStreamOf(const std::vector<StreamVertex>& vertices, const std::vector<std::uint32_t>& indices,
                                  const Material& material) {
    if (indices.empty()) return;
    device_->DrawStream(vertices.data(), static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()),
                        material);
    ++stats_.drawCalls;
    ++stats_.streamDraws;
    stats_.triangles += static_cast<int>(indices.size() / 3);
}

// Appends all the mesh's vertices in world space but just the indices of the item's submesh. A
// stream has no instance data, so the material's instance values are repeated in each vertex.
void RenderPipeline::AppendToStream(const Item& it) {
    const Mesh& mesh = *it.mesh;
    Vector4 icolor, iparams;
    it.material->InstanceValues(icolor, iparams);
    const auto base = static_cast<std::uint32_t>(streamVertices_.size());
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& c = mesh.colors();
    // An array whose length differs from the positions' counts as missing; its vertices get a zero
    // normal, a zero uv or white instead.
    const bool hasN = n.size() == v.size(), hasUV = uv.size() == v.size(), hasC = c.size() == v.size();
    const glm::mat3 linear(*it.model);
    // The inverse transpose keeps normals at right angles to the surface under uneven scale. With
    // x doubled, the edge (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0) becomes (0.5, 1,
    // 0): their dot product is still 0.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    const Vector3 offset((*it.model)[3]);
    // Without scale the normal matrix keeps lengths: no normalising per vertex.
    const bool rigid = std::abs(glm::dot(linear[0], linear[0]) - 1) < 1e-4f && std::abs(glm::dot(linear[1], linear[1]) - 1) < 1e-4f &&
                       std::abs(glm::dot(linear[2], linear[2]) - 1) < 1e-4f;
    streamVertices_.resize(base + v.size());
    StreamVertex* out = streamVertices_.data() + base;
    for (std::size_t i = 0; i < v.size(); ++i) {
        StreamVertex& sv = out[i];
        sv.position = linear * v[i] + offset;
        if (hasN) {
            Vector3 wn = normalMatrix * n[i];
            if (!rigid) {
                float len2 = glm::dot(wn, wn);
                // A normal of length zero stays zero instead of being divided by zero.
                wn = len2 > 0 ? wn / std::sqrt(len2) : wn;
            }
            sv.normal = wn;
        } else {
            sv.normal = Vector3(0);
        }
        sv.uv = hasUV ? uv[i] : Vector2(0);
        sv.color = hasC ? PackColor(c[i]) : 0xffffffffu;
        sv.instanceColor = icolor;
        sv.instanceParams = iparams;
    }
    const auto& tris = mesh.GetTriangles(it.submesh);
    const std::size_t first = streamIndices_.size();
    streamIndices_.resize(first + tris.size());
    std::uint32_t* idx = streamIndices_.data() + first;
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        // A mirrored object's triangles turn the other way once in world space: turn them back.
        idx[t] = base + tris[t];
        // The mesh counts its indices from its own first vertex, so base is added. With base 10,
        // triangle 0, 1, 2 becomes 10, 11, 12, or 10, 12, 11 when mirrored.
        idx[t + 1] = base + tris[it.mirrored ? t + 2 : t + 1];
        idx[t + 2] = base + tris[it.mirrored ? t + 1 : t + 2];
    }
}

// Appends four vertices and six indices per particle. The camera's axes are read from the rows of
// the view's rotation, because a rotation's inverse is its transpose.
void RenderPipeline::AppendParticles(const ParticleSystem& ps, const Matrix4x4& view) {
    // Camera-facing quads: the camera's right and up axes in world space.
    const Vector3 right(view[0][0], view[1][0], view[2][0]);
    const Vector3 up(view[0][1], view[1][1], view[2][1]);
    const Matrix4x4& toWorld = ps.transform()->localToWorldMatrix();
    const bool world = ps.worldSpace();
    for (const Particle& p : ps.particles()) {
        // Particles in world space are used as they stand; the others follow their object. The
        // transform moves just the centre, so the object's scale does not change a particle's
        // size.
        Vector3 centre = world ? p.position : Vector3(toWorld * Vector4(p.position, 1));
        float half = ps.CurrentSize(p) * 0.5f;
        std::uint32_t color = PackColor(ps.CurrentColor(p));
        const auto base = static_cast<std::uint32_t>(streamVertices_.size());
        const Vector3 corners[4] = {centre - right * half - up * half, centre + right * half - up * half,
                                    centre + right * half + up * half, centre - right * half + up * half};
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            StreamVertex sv;
            sv.position = corners[k];
            sv.normal = -glm::cross(right, up);
            sv.uv = uvs[k];
            sv.color = color;
            // The particle's colour is already in the vertex, so the instance colour is white and
            // the material's own instance values are not used here.
            sv.instanceColor = Vector4(1);
            sv.instanceParams = Vector4(0);
            streamVertices_.push_back(sv);
        }
        // Lower left, upper left, upper right, then lower left, upper right, lower right: both
        // clockwise as the camera sees them. A second particle with base 4 adds 4, 7, 6 and 4, 6,
        // 5.
        streamIndices_.insert(streamIndices_.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
    }
}

void RenderPipeline::FlushStream(const Material& material) {
    DrawStreamOf(streamVertices_, streamIndices_, material);
    // Emptied for the next stream; clear keeps the capacity, so later frames seldom allocate.
    streamVertices_.clear();
    streamIndices_.clear();
}

void RenderPipeline::DrawTransparent(const Matrix4x4& view) {
    if (transparent_.empty()) return;
    // Sorted by index with arrival breaking ties: stable, without stable_sort's scratch buffer (the
    // index and item vectors keep their capacity from frame to frame).
    transparentOrder_.resize(transparent_.size());
    for (std::size_t i = 0; i < transparentOrder_.size(); ++i) transparentOrder_[i] = static_cast<std::uint32_t>(i);
    // Far objects go first so that nearer ones blend over them. The index as the last test keeps
    // objects at equal distance in the same order from frame to frame, provided they arrive in the
    // same order.
    std::sort(transparentOrder_.begin(), transparentOrder_.end(), [this](std::uint32_t x, std::uint32_t y) {
        const Item& a = transparent_[x];
        const Item& b = transparent_[y];
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.distance != b.distance) return a.distance > b.distance;  // far first
        return x < y;
    });
    transparentSorted_.clear();
    for (std::uint32_t i : transparentOrder_) transparentSorted_.push_back(transparent_[i]);
    transparent_.swap(transparentSorted_);
    // Consecutive objects of one material state share a stream; order is kept.
    const Material* streamMaterial = nullptr;
    // Blending fixes the order, so just neighbours may be joined. streamMaterial is set exactly
    // while the stream holds something not yet drawn. For small, small, large, small of one
    // material and different meshes, the first two are merged and flushed before the large one,
    // and the last gets its own stream: three draws.
    for (std::size_t i = 0; i < transparent_.size();) {
        const Item& it = transparent_[i];
        if (streamMaterial && !it.material->SameBatchState(*streamMaterial)) {
            FlushStream(*streamMaterial);
            streamMaterial = nullptr;
        }
        if (it.particles) {
            // Particles share the stream with small meshes next to them when the material state is
            // the same.
            AppendParticles(*it.particles, view);
            streamMaterial = it.material;
            ++i;
            continue;
        }
        if (it.bones) {
            // A skinned mesh cannot join the stream. What is waiting lies farther away or earlier
            // in the queue, so it must be drawn first.
            if (streamMaterial) {
                FlushStream(*streamMaterial);
                streamMaterial = nullptr;
            }
            DrawSkinned(it);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        // The material is tested here, unlike in DrawRun, because these items are sorted by
        // distance and not grouped by state.
        while (j < transparent_.size() && !transparent_[j].particles && !transparent_[j].bones && transparent_[j].mesh == it.mesh &&
               transparent_[j].submesh == it.submesh && transparent_[j].mirrored == it.mirrored &&
               transparent_[j].material->SameBatchState(*it.material))
            ++j;
        if (j - i == 1 && it.small) {
            AppendToStream(it);
            streamMaterial = it.material;
            ++i;
            continue;
        }
        // As for skinned meshes, the waiting stream goes first, even with the same material, or
        // these instances would be drawn beneath it.
        if (streamMaterial) {
            FlushStream(*streamMaterial);
            streamMaterial = nullptr;
        }
        instances_.clear();
        for (std::size_t k = i; k < j; ++k) {
            InstanceData d;
            d.model = *transparent_[k].model;
            transparent_[k].material->InstanceValues(d.color, d.params);
            instances_.push_back(d);
        }
        device_->DrawMesh(*it.mesh, it.submesh, *it.material, instances_.data(), static_cast<int>(instances_.size()),
                          it.mirrored);
        ++stats_.drawCalls;
        if (instances_.size() > 1) ++stats_.instancedDraws;
        stats_.triangles += static_cast<int>(it.mesh->GetTriangles(it.submesh).size() / 3 * instances_.size());
        i = j;
    }
    // The last stream has no successor to flush it.
    if (streamMaterial) FlushStream(*streamMaterial);
}

}  // namespace tf
