// GLES3Device: the RenderDevice on OpenGL ES 3.0. Needs a current GL ES 3 context (the window's, or the
// offscreen one) for its whole life; it is the only code that calls GL.
#pragma once

#include "engine/render/RenderDevice.h"

#include <memory>

namespace tf {

class GLES3Device final : public RenderDevice {
public:
    GLES3Device();
    ~GLES3Device() override;

    bool isNull() const override { return false; }
    const char* name() const override { return "gles3"; }
    void BeginFrame(int width, int height) override;
    void BeginPass(const PassDesc& pass) override;
    void SetCamera(const CameraUniforms& camera) override;
    void DrawMesh(const Mesh& mesh, int submesh, const Material& material, const InstanceData* instances, int count,
                  bool mirrored) override;
    void DrawSkinnedMesh(const Mesh& mesh, int submesh, const Material& material, const InstanceData& instance,
                         const Matrix4x4* bones, int boneCount) override;
    void DrawStream(const StreamVertex* vertices, int vertexCount, const std::uint32_t* indices, int indexCount,
                    const Material& material) override;
    void DrawOverlay(const OverlayVertex* vertices, int vertexCount, const std::uint16_t* indices, int indexCount,
                     const OverlayCommand* commands, int commandCount) override;
    void BlitToScreen(const RenderTexture& source, const RectInt& from, const RectInt& to) override;
    void EndFrame() override;
    void SetScissor(const RectInt* rect) override;
    bool ReadPixels(const RenderTexture* target, Bitmap& out) override;
    bool PrepareShader(const Shader& shader) override;
    void Release(GpuResourceKind kind, GpuHandle& handle) override;

    // The context was lost (a browser may take it back): the GL names held here mean nothing any more,
    // so tearing this device down deletes none of them.
    void Abandon();

    // The GL_VERSION and GL_RENDERER strings.
    std::string description() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tf
