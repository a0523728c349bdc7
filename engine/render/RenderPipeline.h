// RenderPipeline: the forward renderer, an engine service. Each frame (the loop's render phase) it draws
// every enabled base camera in order (render-texture cameras first, then by depth), each followed by
// the overlay cameras of its stack, then raises screenOverlay for the screen-overlay canvases.
// It reads the render world's arrays (RenderWorld: entries and the sorted draw list), never the scene.
// Per camera: renderers on the culling mask's layers that the frustum sees are split into opaque
// (drawn front to back) and transparent (back to front) queues; objects whose materials share a state
// are drawn together: instanced when they share a mesh, merged into one vertex stream when their meshes
// are small (those streams are kept and rebuilt only for the objects that changed). Stats of the last
// frame are kept for tests and benchmarks.
// World scale: below 1, a base camera that draws to the screen draws into an offscreen target of that
// share of the screen's pixels, with the overlay cameras that draw on its depth, and the target is
// scaled up onto the screen; the first overlay camera that clears depth (the puzzle), the ones after it
// and the UI draw on the screen at its full resolution, so they stay sharp. With the adaptive scale on
// (the window, the browser) the scale follows the frame times (RenderScale); at 1 nothing changes.
#pragma once

#include "engine/app/EngineLoop.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderWorld.h"

#include <functional>
#include <memory>
#include <vector>

namespace tf {

class Camera;
class Material;
class Mesh;
class ParticleSystem;
class Renderer;
class RenderTexture;
class SkinnedMeshRenderer;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int visibleObjects = 0;   // renderers and particle systems drawn, summed over cameras
    int culledObjects = 0;    // outside a camera's frustum
    int instancedDraws = 0;
    int streamDraws = 0;
    int triangles = 0;
};

class RenderPipeline final : public EngineService {
public:
    RenderPipeline();
    ~RenderPipeline() override;

    // The device starts as the null device; the window or the offscreen context installs the GL one.
    void SetDevice(std::unique_ptr<RenderDevice> device);
    RenderDevice& device() { return *device_; }

    // Renders into the loop's render phase from now on (once per loop).
    void Attach(EngineLoop& loop);
    void Detach();

    // Draws every camera now (what the render phase does).
    void RenderFrame();
    // Draws one camera now, into its target.
    void RenderCamera(Camera& camera);
    // Draws the given renderers with their shared materials into `target` (the screen when nullptr)
    // through this view and projection, after clearing it to clearColor: a one-off pass of its own, as
    // a render-to-texture helper needs.
    void DrawRenderers(const std::vector<Renderer*>& renderers, const Matrix4x4& view, const Matrix4x4& projection,
                       RenderTexture* target, const Color& clearColor);

    const RenderStats& stats() const { return stats_; }

    // With idle skipping on (the window), the render phase draws only when something may look
    // different from the last drawn frame: a change reported to the loop, a transform, renderer,
    // material, camera, light or screen size that changed, or a live particle system. Off by default:
    // headless and offscreen runs draw every frame.
    void SetSkipIdleFrames(bool on);
    bool skipIdleFrames() const { return skipIdle_; }
    // Whether the render phase would draw now; brings the render world up to date.
    bool NeedsFrame();
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    std::uint64_t framesSkipped() const { return framesSkipped_; }
    static constexpr std::uint64_t kMaxSkippedFrames = 60;  // then a frame is drawn anyway

    // Lowers the world scale while frames run long and raises it again once they are short (off by
    // default; the window turns it on). Turning it on starts from full resolution.
    void SetAdaptiveScale(bool on);
    bool adaptiveScale() const { return adaptive_; }
    // The share of the screen's resolution the world is drawn at (RenderScale::kSteps).
    float worldScale() const { return worldScale_; }
    // The offscreen target the world was last drawn into; nullptr while the world is drawn at full scale.
    const RenderTexture* worldTarget() const { return worldScale_ < 1 ? worldTarget_.get() : nullptr; }

    // Raised after every camera, with the device drawing into the screen (screen-overlay canvases).
    Event<> screenOverlay;
    // Raised after a camera has drawn its objects (screen-camera canvases of that camera).
    Event<Camera&> cameraRendered;
    // Called at the end of every frame to show it (the window's buffer swap).
    std::function<void()> present;

    // Objects with meshes up to this many vertices are merged into a shared stream when drawn alone.
    static constexpr int kStreamVertexLimit = 300;

private:
    struct Item;
    struct Frustum;
    // into: the world target (drawn at worldScale_), else the base camera's own target or the screen.
    void DrawCamera(Camera& camera, Camera& base, bool isBase, RenderTexture* into = nullptr);
    RenderTexture* WorldTargetFor(const Camera& base);
    void BlitWorld(const Camera& base);
    void FollowFrameTimes();
    std::uint64_t Fingerprint() const;
    CameraUniforms Uniforms(const Matrix4x4& view, const Matrix4x4& projection) const;
    void Collect(const std::vector<RenderEntry>& entries, const std::vector<DrawKey>& keys, int mask,
                 const Frustum& frustum, const Matrix4x4& view);
    void DrawSkinned(const Item& item);
    void DrawOpaque();
    void DrawTransparent(const Matrix4x4& view);
    void DrawRun(std::size_t begin, std::size_t end);
    void FlushStream(const Material& material);
    void DrawStreamOf(const std::vector<StreamVertex>& vertices, const std::vector<std::uint32_t>& indices,
                      const Material& material);
    void AppendToStream(const Item& item);
    void AppendParticles(const ParticleSystem& ps, const Matrix4x4& view);

    std::unique_ptr<RenderDevice> device_;
    EngineLoop* loop_ = nullptr;
    EventToken renderToken_ = 0;
    RenderStats stats_;
    bool skipIdle_ = false;
    bool drawnSinceSkipOn_ = false;
    std::uint64_t fingerprint_ = 0;
    std::uint64_t changesSeen_ = 0;
    std::uint64_t skippedAtLastDraw_ = 0;
    std::uint64_t framesDrawn_ = 0;
    std::uint64_t framesSkipped_ = 0;
    bool adaptive_ = false;
    float worldScale_ = 1;
    RenderScale scaler_;
    std::shared_ptr<RenderTexture> worldTarget_;

    // Reused every frame, so a steady frame allocates nothing.
    std::vector<Camera*> cameras_;
    std::vector<Item> items_;
    std::vector<Item> transparent_;
    std::vector<Item> transparentSorted_;
    std::vector<std::uint32_t> transparentOrder_;
    std::vector<std::size_t> order_;
    std::vector<InstanceData> instances_;
    std::vector<StreamVertex> streamVertices_;
    std::vector<std::uint32_t> streamIndices_;
    struct Group {
        std::size_t begin, end;
        float nearest;
        int queue;
    };
    std::vector<Group> groups_;
    std::vector<std::uint8_t> visible_;  // by entry, for the camera being drawn
    std::vector<float> depth_;
    std::vector<RenderEntry> oneOffEntries_;  // DrawRenderers
    std::vector<DrawKey> oneOffKeys_;
    struct StreamSpan {  // one object's part of a kept stream
        const Matrix4x4* model;
        std::uint64_t stamp;
        std::uint32_t vertexBegin, indexBegin, vertexCount, indexCount;
    };
    std::vector<StreamSpan> spans_;
    struct CachedStream {
        const Camera* camera = nullptr;
        const Material* material = nullptr;
        std::uint64_t signature = 0;
        std::uint64_t usedInFrame = 0;
        bool valid = false;
        std::vector<StreamVertex> vertices;
        std::vector<std::uint32_t> indices;
        std::vector<StreamSpan> spans;
    };
    std::vector<CachedStream> streamCache_;
    std::uint64_t streamCacheWorld_ = 0;
    const Camera* streamCamera_ = nullptr;  // the camera whose opaque queue is drawn (kept streams)
};

}  // namespace tf
