/*
 * Plays pooled bursts of UI particles that fly to the player's place on screen. Each burst goes
 * through Prepare, which takes an object from the pool, sets its start and its attractor on the
 * canvas and activates it; the caller then starts it. The start arrives as a screen point, the
 * attractor as a world point that the game camera must first project.
 */
#include "_Game/Menus/UiFxMenu.h"

#include "MorvalenTools/camera/CameraManager.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

#include <cmath>
#include <fmt/format.h>

namespace Menus {

TF_REGISTER_TYPE(UiFxMenu, "UiFxMenu", "Menus.UiFxMenu");

namespace {
using Game::Scripts::TilePuzzle::DragMode;
}  // namespace

tf::Camera* UiFxMenu::GameCamera() {
    namespace Cams = MorvalenTools::CameraManager;
    // Falls back to the main camera when there is no manager or it has no camera.
    if (auto* manager = Cams::CameraManager::Instance())
        if (tf::Camera* cam = manager->Camera()) return cam;
    return tf::Camera::main();
}

tf::Vector3 UiFxMenu::ViewPortToUiSpace(tf::Canvas* canvas, const tf::Vector3& screenPoint) {
    const tf::Vector3 flat(screenPoint.x, screenPoint.y, 0);
    if (!canvas) return flat;
    tf::Transform* t = canvas->transform();
    // An overlay canvas uses no camera here: the pixel coordinates are taken as world coordinates.
    tf::Camera* cam = canvas->renderMode() == tf::RenderMode::ScreenSpaceOverlay ? nullptr : canvas->renderCamera();
    tf::Vector3 world = flat;
    if (cam) {
        // Where the ray through the pixel meets the canvas plane.
        const tf::Ray ray = cam->ScreenPointToRay(flat);
        const tf::Vector3 n = t->forward();
        const float d = glm::dot(ray.direction, n);
        // Distance along the ray to the plane: with the canvas 100 units ahead and the ray along
        // its normal, 100 / 1 = 100. A ray nearly parallel to the plane would divide by almost
        // zero, so the pixel coordinates are kept instead.
        if (std::abs(d) > 1e-6f) world = ray.GetPoint(glm::dot(t->position() - ray.origin, n) / d);
    }
    tf::Vector3 local = t->InverseTransformPoint(world);
    local.z = 0;
    return t->TransformPoint(local);
}

tf::Vector3 UiFxMenu::WorldToUiSpace(tf::Camera* camera, tf::Canvas* canvas, const tf::Vector3& worldPosition) {
    // Without a camera the position is itself read as a screen point.
    const tf::Vector3 screen = camera ? camera->WorldToScreenPoint(worldPosition) : worldPosition;
    return ViewPortToUiSpace(canvas, screen);
}

// Returns a burst that is placed and active but not yet playing, or null when the pool gives no
// usable object, so callers must check.
AttractedUiParticles* UiFxMenu::Prepare(const tf::Vector3& playerPosition, const tf::Vector3& from, float angle) {
    tf::GameObject* go = objectPooler ? objectPooler->GetPooledGameObject() : nullptr;
    auto* burst = go ? go->GetComponent<AttractedUiParticles>() : nullptr;
    if (!burst) {
        tf::Log::Error("[UiFxMenu] no reward burst to play");
        return nullptr;
    }
    go->transform()->SetRotation(tf::Quaternion::Euler(0, 0, angle));
    burst->SetAttractorPosition(WorldToUiSpace(GameCamera(), canvas.get(), playerPosition));
    burst->SetParticlesPosition(ViewPortToUiSpace(canvas.get(), from));
    go->SetActive(true);
    return burst;
}

void UiFxMenu::PlayPlayerRewardFx(const tf::Vector3& playerPosition, const tf::Vector3& screenPoint, DragMode direction) {
    // Other modes are refused before an object is taken from the pool.
    if (direction != DragMode::Horizontal && direction != DragMode::Vertical) {
        tf::Log::Error(fmt::format("[UiFxMenu] no reward burst for the drag mode {}", static_cast<int>(direction)));
        return;
    }
    if (auto* burst = Prepare(playerPosition, screenPoint, direction == DragMode::Horizontal ? 0.f : 90.f)) burst->Play();
}

void UiFxMenu::PlayPuzzleFinishFx(const tf::Vector3& playerPosition, const tf::Vector3& top, const tf::Vector3& bottom,
                                  const tf::Vector3& left, const tf::Vector3& right) {
    // All four are prepared before the first one plays. A missing burst leaves a null that the
    // loop skips, so the others still run.
    AttractedUiParticles* bursts[4] = {Prepare(playerPosition, top, 0), Prepare(playerPosition, bottom, 0),
                                       Prepare(playerPosition, left, 90), Prepare(playerPosition, right, 90)};
    for (AttractedUiParticles* b : bursts)
        if (b) b->Play();
}

// Bursts under a hidden menu would never land: they go back to the pool with it.
void UiFxMenu::OnHideEnd() {
    if (objectPooler) objectPooler->ReturnAll();
    Menu::OnHideEnd();
}

}  // namespace Menus
