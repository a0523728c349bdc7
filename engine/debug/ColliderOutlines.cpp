/*
 * Draws wire outlines of colliders into an ImGui draw list. Draw gathers the enabled cameras that
 * render to the screen, sorts them by depth, and for each enabled collider takes the first camera
 * whose culling mask has the collider's layer. A Painter then carries that camera, the collider's
 * transform, the colour and the line width into the shape functions. These work in the collider's
 * local space and break each shape into segments, which Painter::Line transforms, projects and
 * adds to the list.
 */
#include "engine/debug/ColliderOutlines.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace tf {
namespace {

constexpr ImU32 kSolid = IM_COL32(0x56, 0xCC, 0xF2, 230);
constexpr ImU32 kTrigger = IM_COL32(0x27, 0xAE, 0x60, 230);
// Each step covers 360 / 24 = 15 degrees.
constexpr int kCircleSegments = 24;

struct Painter {
    ImDrawList& list;
    const Camera& camera;
    const Transform& transform;
    ImU32 color;
    float thickness;

    // A local segment of the collider, clipped away when either end is behind the camera.
    void Line(const Vector3& a, const Vector3& b) const {
        const Vector3 sa = camera.WorldToScreenPoint(transform.TransformPoint(a));
        const Vector3 sb = camera.WorldToScreenPoint(transform.TransformPoint(b));
        if (sa.z <= 0 || sb.z <= 0) return;
        const float h = static_cast<float>(Screen::height());
        // Screen points count y from the bottom, ImGui from the top. On a screen 1000 high, y 200
        // becomes 800.
        list.AddLine(ImVec2(sa.x, h - sa.y), ImVec2(sb.x, h - sb.y), color, thickness);
    }
    // A circle of `radius` around `centre` in the plane of the local axes u and v.
    void Circle(const Vector3& centre, const Vector3& u, const Vector3& v, float radius) const {
        // Starts at angle zero, on the u axis; the step with i = 24 comes back to a full turn and
        // closes the ring.
        Vector3 previous = centre + u * radius;
        for (int i = 1; i <= kCircleSegments; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kCircleSegments;
            const Vector3 p = centre + (u * std::cos(a) + v * std::sin(a)) * radius;
            Line(previous, p);
            previous = p;
        }
    }
};

// The three bits of a corner's index pick the sign on x, y and z, so corner 5 (101) is +x, -y, +z.
// An edge joins two corners that differ in one bit. Starting only from the end where that bit is
// clear draws each of the 12 edges once.
void Box(const Painter& p, const Vector3& c, const Vector3& size) {
    const Vector3 h = size * 0.5f;
    auto corner = [&](int i) {
        return c + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    };
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) p.Line(corner(i), corner(i | bit));
}

void Sphere(const Painter& p, const Vector3& c, float r) {
    const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    p.Circle(c, x, y, r);
    p.Circle(c, y, z, r);
    p.Circle(c, z, x, r);
}

// The height includes both round ends, so the straight part reaches height / 2 - r from the
// centre: height 2 and radius 0.5 give 0.5. A height below twice the radius gives zero, and the
// capsule becomes a sphere.
void Capsule(const Painter& p, const Vector3& c, float r, float height, int direction) {
    Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const Vector3 d = axes[std::clamp(direction, 0, 2)];
    // The two axes after d in cyclic order span the cross-section: direction 1 (y) gives u = z and
    // v = x.
    const Vector3 u = axes[(std::clamp(direction, 0, 2) + 1) % 3], v = axes[(std::clamp(direction, 0, 2) + 2) % 3];
    const float half = std::max(0.f, height * 0.5f - r);
    for (float s : {-1.f, 1.f}) {
        const Vector3 end = c + d * (half * s);
        p.Circle(end, u, v, r);
        p.Circle(end, u, d, r);
        p.Circle(end, v, d, r);
    }
    for (const Vector3& side : {u, -u, v, -v}) p.Line(c + side * r - d * half, c + side * r + d * half);
}

// The screen camera that draws this layer, nearest the viewer first (the highest depth).
const Camera* CameraFor(int layer, const std::vector<Camera*>& cameras) {
    for (const Camera* cam : cameras)
        if (cam->cullingMask() & (1 << layer)) return cam;
    return nullptr;
}

}  // namespace

int ColliderOutlines::Draw(ImDrawList& list) {
    std::vector<Camera*> cameras;
    // A camera with a target texture is left out, as its screen points do not refer to the
    // display.
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled() && !c->targetTexturePointer()) cameras.push_back(c);
    std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth() > b->depth(); });
    // One pixel at 160 dpi and below, three at 480.
    const float thickness = std::max(1.f, std::round(Screen::dpi() / 160.f));
    int drawn = 0;
    for (Collider* collider : FindObjectsOfType<Collider>()) {
        if (!collider->isActiveAndEnabled()) continue;
        const Camera* camera = CameraFor(collider->gameObject()->layer(), cameras);
        if (!camera) continue;
        const Painter p{list, *camera, *collider->transform(), collider->isTrigger() ? kTrigger : kSolid, thickness};
        if (auto* box = dynamic_cast<BoxCollider*>(collider))
            Box(p, box->center(), box->size());
        else if (auto* sphere = dynamic_cast<SphereCollider*>(collider))
            Sphere(p, sphere->center(), sphere->radius());
        else if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider))
            Capsule(p, capsule->center(), capsule->radius(), capsule->height(), capsule->direction());
        ++drawn;
    }
    return drawn;
}

}  // namespace tf
