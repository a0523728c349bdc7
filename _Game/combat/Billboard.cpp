/*
 * Reorients the object each frame from the camera's forward direction, with the camera looked up
 * on demand and then cached. The single-axis modes first project that direction onto the plane
 * across the fixed axis.
 */
#include "_Game/combat/Billboard.h"

#include "MorvalenTools/camera/CameraManager.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace Game::Scripts::Combat {

TF_REGISTER_TYPE(Billboard, "Billboard", "_Game.Scripts.Combat.Billboard");

namespace {
// Removes the part of f along a unit axis and normalizes the rest: (0, -0.6, 0.8) across (0, 1, 0)
// becomes (0, 0, 1). A direction nearly parallel to the axis yields zero instead of a division by
// almost nothing.
tf::Vector3 Flatten(const tf::Vector3& f, const tf::Vector3& axis) {
    const tf::Vector3 v = f - axis * glm::dot(f, axis);
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : tf::Vector3(0);
}
}  // namespace

void Billboard::Awake() { _defaultRotation = transform()->rotation(); }

tf::Camera* Billboard::Cam() {
    if (!_cam) {
        if (auto* manager = MorvalenTools::CameraManager::CameraManager::Current()) _cam = manager->Camera();
        if (!_cam) _cam = tf::Camera::main();
    }
    return _cam.get();
}

void Billboard::Update() {
    tf::Camera* cam = Cam();
    if (!cam) return;
    tf::Transform* t = transform();
    const tf::Vector3 f = cam->transform()->forward();
    switch (pivotAxis) {
        case PivotAxis::Free: t->SetRotation(tf::Quaternion::LookRotation(f, cam->transform()->up())); break;
        case PivotAxis::Y: {
            const tf::Vector3 a = t->up();
            t->SetRotation(tf::Quaternion::LookRotation(Flatten(f, a), a));
            break;
        }
        case PivotAxis::X: {
            const tf::Vector3 a = t->right();
            const tf::Vector3 forward = Flatten(f, a);
            // Forward cross right gives up, so the right axis stays fixed: (0, 0, 1) and (1, 0, 0)
            // give (0, 1, 0).
            t->SetRotation(tf::Quaternion::LookRotation(forward, glm::cross(forward, a)));
            break;
        }
    }
}

}  // namespace Game::Scripts::Combat
