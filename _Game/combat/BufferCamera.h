// BufferCamera: renders a short list of renderers into a render texture every frame, through its own
// view (the object's world position and rotation) and perspective projection, apart from the scene's
// cameras: what a picture-in-picture needs. The texture is cleared even when the list is empty.
//   cam->outputTexture = texture;  cam->AddRenderer(weapon->GetComponent<tf::MeshRenderer>());
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/RenderTexture.h"

#include <vector>

namespace tf {
class Renderer;
}

namespace Game::Scripts::Combat {

class BufferCamera final : public tf::Behaviour {
public:
    float fov = 60;  // vertical, degrees
    float aspectRatio = 1;
    float nearClipPlane = 0.3f;
    float farClipPlane = 100;
    tf::Color clearColor{0, 0, 0, 0};
    tf::AssetRef<tf::RenderTexture> outputTexture;

    void AddRenderer(tf::Renderer* renderer);
    void ClearRenderers() { _renderers.clear(); }

    const tf::Matrix4x4& ViewMatrix() const { return _viewMatrix; }
    const tf::Matrix4x4& ProjectionMatrix() const { return _projectionMatrix; }

    template <class V> void Fields(V& v) {
        v("fov", fov); v("aspectRatio", aspectRatio); v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane); v("clearColor", clearColor); v("outputTexture", outputTexture);
    }
    TF_VISIT_FIELDS

    // After the frame's scripts have moved things, so the texture shows this frame.
    void LateUpdate() override;

private:
    tf::Matrix4x4 _viewMatrix{1};
    tf::Matrix4x4 _projectionMatrix{1};
    std::vector<tf::Ref<tf::Renderer>> _renderers;
    std::vector<tf::Renderer*> _drawList;  // reused every frame
};

}  // namespace Game::Scripts::Combat
