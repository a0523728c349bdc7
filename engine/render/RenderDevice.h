// RenderDevice: the narrow interface between the renderer and the GPU. GLES3Device draws through
// OpenGL ES 3.0; NullDevice draws nothing (headless runs, tests and benchmarks of the CPU side).
// The renderer culls, sorts and batches; a device only binds state and issues the draws it is given.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/GpuHandle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class Material;
class Mesh;
class RenderTexture;
class Shader;
class Texture;
struct Bitmap;

// One drawn object of a batch: its model matrix and its per-instance material values.
struct InstanceData {
    Matrix4x4 model{1};
    Vector4 color{1};   // the shader's per-instance colour
    Vector4 params{0};  // the shader's per-instance floats, in declaration order
};
static_assert(sizeof(InstanceData) == 96);

// A vertex of a batch built on the CPU: already in world space, carrying its object's instance values.
struct StreamVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    std::uint32_t color;  // RGBA8
    Vector4 instanceColor;
    Vector4 instanceParams;
};
static_assert(sizeof(StreamVertex) == 68);

// A vertex of screen-space overlay triangles (tool panels): pixels with the origin at the top left.
struct OverlayVertex {
    Vector2 position;
    Vector2 uv;
    std::uint32_t color;  // RGBA8
};
static_assert(sizeof(OverlayVertex) == 20);

// A run of overlay indices drawn with one texture (nullptr: white) inside a clip rectangle (pixels,
// origin at the top left).
struct OverlayCommand {
    const Texture* texture = nullptr;
    RectInt clip;
    int firstIndex = 0;
    int indexCount = 0;
};

struct CameraUniforms {
    Matrix4x4 view{1};
    Matrix4x4 projection{1};
    Vector3 position{0};
    Vector3 lightDirection{0, -1, 0};  // the direction the light travels
    Color lightColor = Color::black();  // colour times intensity; black without a light
    Color ambient{0.2f, 0.2f, 0.2f, 1};
    float time = 0;
};

struct PassDesc {
    RenderTexture* target = nullptr;  // nullptr: the window (or offscreen surface)
    RectInt viewport;
    bool clearColor = false;
    bool clearDepth = false;
    Color clearValue = Color::black();
};

class RenderDevice {
public:
    virtual ~RenderDevice();

    // The device that resources are released to; nullptr when none exists.
    static RenderDevice* current() { return current_; }
    std::uint32_t generation() const { return generation_; }

    virtual bool isNull() const = 0;
    virtual const char* name() const = 0;

    // Size of the default framebuffer in pixels.
    virtual void BeginFrame(int width, int height) = 0;
    virtual void BeginPass(const PassDesc& pass) = 0;
    virtual void SetCamera(const CameraUniforms& camera) = 0;
    // Draws a submesh once per instance (count >= 1); mirrored flips the front face (negative scale).
    virtual void DrawMesh(const Mesh& mesh, int submesh, const Material& material, const InstanceData* instances,
                          int count, bool mirrored) = 0;
    // Draws a skinned submesh once: each vertex is moved by up to four of `bones` (world matrices times
    // bind poses, at most kMaxBones), with the shader's skinned variant; instance gives the colour.
    virtual void DrawSkinnedMesh(const Mesh& mesh, int submesh, const Material& material, const InstanceData& instance,
                                 const Matrix4x4* bones, int boneCount) {
        (void)mesh, (void)submesh, (void)material, (void)instance, (void)bones, (void)boneCount;
    }
    static constexpr int kMaxBones = 64;
    // Draws CPU-built triangles (already in world space) with the material.
    virtual void DrawStream(const StreamVertex* vertices, int vertexCount, const std::uint32_t* indices,
                            int indexCount, const Material& material) = 0;
    // Draws alpha-blended, vertex-coloured, textured triangles over the screen, with no depth test,
    // each command clipped to its rectangle. Devices that cannot draw them ignore them.
    virtual void DrawOverlay(const OverlayVertex* /*vertices*/, int /*vertexCount*/, const std::uint16_t* /*indices*/,
                             int /*indexCount*/, const OverlayCommand* /*commands*/, int /*commandCount*/) {}
    // Copies a rectangle of a render texture onto a rectangle of the screen, filtered (the world drawn
    // at a lower scale, scaled up). Devices that cannot draw ignore it.
    virtual void BlitToScreen(const RenderTexture& /*source*/, const RectInt& /*from*/, const RectInt& /*to*/) {}
    virtual void EndFrame() = 0;
    // Limits the following draws to a rectangle of the target in pixels (nullptr: the whole target).
    virtual void SetScissor(const RectInt* /*rect*/) {}

    // Reads back the pixels of a render texture, or of the default framebuffer when target is nullptr.
    virtual bool ReadPixels(const RenderTexture* target, Bitmap& out) = 0;

    // Compiles a shader's program now (the renderer compiles the built-ins at start); false and an error
    // naming the shader and the line when it does not compile. The null device accepts everything.
    virtual bool PrepareShader(const Shader& shader) = 0;

    virtual void Release(GpuResourceKind kind, GpuHandle& handle) = 0;

protected:
    RenderDevice();

private:
    static inline RenderDevice* current_ = nullptr;
    std::uint32_t generation_;
};

class NullDevice final : public RenderDevice {
public:
    bool isNull() const override { return true; }
    const char* name() const override { return "null"; }
    void BeginFrame(int, int) override {}
    void BeginPass(const PassDesc&) override {}
    void SetCamera(const CameraUniforms&) override {}
    void DrawMesh(const Mesh&, int, const Material&, const InstanceData*, int, bool) override {}
    void DrawStream(const StreamVertex*, int, const std::uint32_t*, int, const Material&) override {}
    void DrawOverlay(const OverlayVertex*, int, const std::uint16_t*, int, const OverlayCommand*, int count) override {
        overlayCommands_ += count;
    }
    void EndFrame() override {}
    bool ReadPixels(const RenderTexture*, Bitmap&) override { return false; }
    bool PrepareShader(const Shader&) override { return true; }
    void Release(GpuResourceKind, GpuHandle& handle) override { handle = {}; }
    // Overlay commands drawn since the device was made (what tests of tool panels look for).
    long long overlayCommands() const { return overlayCommands_; }

private:
    long long overlayCommands_ = 0;
};

// Packs a colour into RGBA8 (clamped).
std::uint32_t PackColor(const Color& c);

}  // namespace tf
