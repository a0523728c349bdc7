// Camera: renders the objects on the layers of its culling mask, perspective or orthographic, into the
// screen (its viewport rectangle of it) or a render texture. Base cameras render in order of depth, each
// followed by the overlay cameras of its stack, which draw over it into the same target.
// The conversions between world, viewport (0..1) and screen (pixels) points use only the transform and
// the screen size, so they work headless. Screen and viewport points have their origin bottom left; the
// z of a screen or viewport point is the distance in front of the camera in world units.
// In scene files (enums as their numbers; cameraStack lists the overlay cameras by id):
//   {"$type": "Camera", "clearFlags": 2, "backgroundColor": "#29303D", "cullingMask": -1, "depth": -1,
//    "renderType": 0, "cameraStack": [{"$id": 2}], "targetTexture": "Textures/Mirror"}
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/render/RenderTexture.h"

#include <memory>
#include <optional>
#include <vector>

namespace tf {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
enum class CameraRenderType { Base = 0, Overlay = 1 };

class Camera final : public Behaviour {
public:
    Camera();
    ~Camera() override;

    // The first enabled camera tagged "MainCamera"; nullptr when there is none.
    static Camera* main();
    // Every enabled camera, in the order they render.
    static std::vector<Camera*> allCameras();
    // The same list, into the caller's vector (reused from frame to frame: no allocation).
    static void GetAllCameras(std::vector<Camera*>& out);
    static int allCamerasCount();

    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float d) { nearClipPlane_ = d; }
    float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float d) { farClipPlane_ = d; }
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool on) { orthographic_ = on; }
    float orthographicSize() const { return orthographicSize_; }  // half the view's height in world units
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& c) { backgroundColor_ = c; }
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    // The viewport in normalised coordinates of the target.
    Rect rect() const { return rect_; }
    void SetRect(const Rect& r) { rect_ = r; }

    CameraRenderType renderType() const { return renderType_; }
    void SetRenderType(CameraRenderType t) { renderType_ = t; }
    // Overlay cameras drawn over this base camera, in order.
    std::vector<Ref<Camera>>& cameraStack() { return stack_; }
    const std::vector<Ref<Camera>>& cameraStack() const { return stack_; }
    bool StackContains(const Camera* c) const;
    // Whether an overlay camera clears the depth left by the cameras before it (default true).
    bool clearDepth() const { return clearDepth_; }
    void SetClearDepth(bool on) { clearDepth_ = on; }

    std::shared_ptr<RenderTexture> targetTexture() const { return target_.asset(); }
    // The target without taking a share of it; null for the screen.
    RenderTexture* targetTexturePointer() const { return target_.get(); }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { target_ = AssetRef<RenderTexture>(std::move(t)); }

    // The viewport in pixels of the target (the screen when there is no target texture).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Lens shift: the viewport point the camera's axis is drawn at, less (0.5, 0.5). (0, 0) centres the
    // view; (0, -0.2) draws what lies straight ahead a fifth of the screen below the centre, so that a
    // view can be centred on a part of the screen (the part a puzzle leaves free). Applies to both
    // projections and to every conversion; an explicit projection matrix is used as it is.
    Vector2 lensShift() const { return lensShift_; }
    void SetLensShift(const Vector2& shift) { lensShift_ = shift; }
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_.reset(); }

    Matrix4x4 projectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m) { projection_ = m; }
    void ResetProjectionMatrix() { projection_.reset(); }
    // scale(1, 1, -1) x the inverse of the camera's position and rotation, unless overridden.
    Matrix4x4 worldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& m) { view_ = m; }
    void ResetWorldToCameraMatrix() { view_.reset(); }
    bool hasWorldToCameraOverride() const { return view_.has_value(); }
    Matrix4x4 cameraToWorldMatrix() const { return glm::inverse(worldToCameraMatrix()); }

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    template <class V> void Fields(V& v) {
        v("fieldOfView", fieldOfView_); v("nearClipPlane", nearClipPlane_); v("farClipPlane", farClipPlane_);
        v("orthographic", orthographic_); v("orthographicSize", orthographicSize_); v("depth", depth_);
        v("clearFlags", clearFlags_); v("backgroundColor", backgroundColor_); v("cullingMask", cullingMask_);
        v("rect", rect_); v("renderType", renderType_); v("cameraStack", stack_); v("clearDepth", clearDepth_);
        v("targetTexture", target_); v("lensShift", lensShift_);
    }
    TF_VISIT_FIELDS

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    float depth_ = 0;
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 1};
    int cullingMask_ = -1;
    Rect rect_{0, 0, 1, 1};
    CameraRenderType renderType_ = CameraRenderType::Base;
    std::vector<Ref<Camera>> stack_;
    bool clearDepth_ = true;
    AssetRef<RenderTexture> target_;
    Vector2 lensShift_{0};
    std::optional<float> aspect_;
    std::optional<Matrix4x4> projection_;
    std::optional<Matrix4x4> view_;
    int enableSerial_ = 0;  // order of enabling, for Camera::main
};

}  // namespace tf
