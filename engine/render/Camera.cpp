/*
 * Keeps enabled cameras in the camera list of RenderWorld, orders them for rendering and converts
 * points between world, viewport and screen. OnEnable and OnDisable maintain the list, which main,
 * allCameras and allCamerasCount read. World points pass through the view matrix, then the
 * projection, then the pixel rectangle; the way back inverts the product of the same two matrices,
 * and rays are built from two such inversions. Nothing is cached: matrices, aspect and rectangle
 * are worked out on each call, so a changed field, transform or target size shows at once.
 */
#include "engine/render/Camera.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace tf {

TF_REGISTER_TYPE(Camera, "Camera");

Camera::Camera() = default;
// Removed here as well as in OnDisable, so that the list keeps no pointer to a destroyed camera.
Camera::~Camera() { RenderWorld::RemoveFrom(RenderWorld::cameras(), this); }

void Camera::OnEnable() { RenderWorld::AddTo(RenderWorld::cameras(), this); }
void Camera::OnDisable() { RenderWorld::RemoveFrom(RenderWorld::cameras(), this); }

// The search follows the list's own order, not render order: depth plays no part in the choice.
Camera* Camera::main() {
    for (Camera* c : RenderWorld::cameras())
        if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    GetAllCameras(out);
    return out;
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
    const auto& live = RenderWorld::cameras();
    // The sort works on a copy, so the shared list that main searches keeps its order.
    out.assign(live.begin(), live.end());
    // Cameras that render into textures first, then by depth; equal depths keep their order. An
    // insertion sort: stable, with no scratch buffer, and cameras are few.
    auto before = [](const Camera* a, const Camera* b) {
        bool ta = a->targetTexturePointer() != nullptr, tb = b->targetTexturePointer() != nullptr;
        if (ta != tb) return ta;
        return a->depth() < b->depth();
    };
    // Screen cameras A and C at depth -1 and a texture camera B at depth 5, listed A, B, C, come
    // out as B, A, C.
    for (std::size_t i = 1; i < out.size(); ++i) {
        Camera* c = out[i];
        std::size_t j = i;
        for (; j > 0 && before(c, out[j - 1]); --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

int Camera::allCamerasCount() { return static_cast<int>(RenderWorld::cameras().size()); }

bool Camera::StackContains(const Camera* c) const {
    for (const auto& r : stack_)
        if (r.get() == c) return true;
    return false;
}

Rect Camera::pixelRect() const {
    float w = target_ ? float(target_->width()) : float(Screen::width());
    float h = target_ ? float(target_->height()) : float(Screen::height());
    // The rectangle is clipped to the target, as the viewport is.
    float x0 = std::clamp(rect_.x, 0.f, 1.f), y0 = std::clamp(rect_.y, 0.f, 1.f);
    // Both edges are clamped before the size is taken: x 0.75 with width 0.5 on an 800 pixel
    // target gives x 600 and width 200, not 400.
    float x1 = std::clamp(rect_.x + rect_.width, 0.f, 1.f), y1 = std::clamp(rect_.y + rect_.height, 0.f, 1.f);
    return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width + 0.5f); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height + 0.5f); }

float Camera::aspect() const {
    if (aspect_) return *aspect_;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.f;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (projection_) return *projection_;
    const float a = aspect();
    // A far plane at or before the near one would make the projection divide by zero or turn depth
    // round; near 0.3 with far 0.1 uses 0.3001.
    const float n = nearClipPlane_, f = std::max(farClipPlane_, nearClipPlane_ + 1e-4f);
    Matrix4x4 p = orthographic_ ? glm::ortho(-orthographicSize_ * a, orthographicSize_ * a, -orthographicSize_,
                                             orthographicSize_, n, f)
                                : glm::perspective(fieldOfView_ * Mathf::Deg2Rad, a, n, f);
    // Moves the image in normalised device coordinates: x' = x + 2 shift.x w (and y alike).
    if (lensShift_.x != 0 || lensShift_.y != 0)
        for (int c = 0; c < 4; ++c) {
            // Adding a multiple of the w row survives the division by w, so one formula serves
            // both projections. A shift.y of -0.2 moves the centre from 0 to -0.4, which is
            // viewport 0.3.
            p[c][0] += 2 * lensShift_.x * p[c][3];
            p[c][1] += 2 * lensShift_.y * p[c][3];
        }
    return p;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (view_) return *view_;
    const Transform* t = transform();
    Matrix4x4 world = glm::translate(Matrix4x4(1), t->position()) * glm::mat4_cast(static_cast<glm::quat>(t->rotation()));
    // The camera looks along its own +Z, but the projection expects what lies ahead at negative z,
    // hence the flip. The transform's scale is left out.
    return glm::scale(Matrix4x4(1), Vector3(1, 1, -1)) * glm::inverse(world);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 cam = worldToCameraMatrix() * Vector4(world, 1);
    Vector4 clip = projectionMatrix() * cam;
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // A point behind the camera gets a negative z, so check z before using x and y.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -cam.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const Matrix4x4 proj = projectionMatrix();
    // The depth in normalised device coordinates of a point v.z in front of the camera.
    Vector4 clipOfDepth = proj * Vector4(0, 0, -v.z, 1);
    float ndcZ = std::abs(clipOfDepth.w) > 1e-12f ? clipOfDepth.z / clipOfDepth.w : 0.f;
    Vector4 ndc(v.x * 2 - 1, v.y * 2 - 1, ndcZ, 1);
    Vector4 world = glm::inverse(proj * worldToCameraMatrix()) * ndc;
    return Vector3(world) / (std::abs(world.w) > 1e-12f ? world.w : 1e-12f);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane_});
    Vector3 farPoint = ViewportToWorldPoint({v.x, v.y, farClipPlane_});
    Vector3 dir = farPoint - nearPoint;
    // When the two points nearly coincide they give no usable direction, so the camera's forward
    // axis stands in.
    if (glm::dot(dir, dir) < 1e-20f) dir = Vector3(cameraToWorldMatrix() * Vector4(0, 0, -1, 0));
    return Ray(nearPoint, dir);
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

}  // namespace tf
