// UiFxMenu: the overlay on which the puzzle pays the fighter. A join sends one burst of UI particles
// from its seam to the player's effect anchor as seen on screen (turned 90 degrees for a vertical seam);
// a finished picture sends four, one from each edge midpoint. Bursts come from the pool and go back to
// it at their 20th arrival; the target is fixed when a burst starts.
//   UiFxMenu::Instance()->Show();
//   UiFxMenu::Instance()->PlayPlayerRewardFx(player->FxRoot()->position(), joinScreenPoint, DragMode::Vertical);
#pragma once

#include "_Game/Menus/AttractedUiParticles.h"
#include "_Game/Menus/GameMenu.h"
#include "_Game/tile_puzzle/DragMode.h"
#include "engine/feedback/ObjectPooler.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace Menus {

class UiFxMenu final : public GameMenu<UiFxMenu> {
public:
    tf::Ref<tf::Canvas> canvas;
    tf::Ref<tf::ObjectPooler> objectPooler;

    template <class V> void Fields(V& v) {
        Menu::Fields(v);
        v("canvas", canvas); v("objectPooler", objectPooler);
    }
    TF_VISIT_FIELDS

    void PlayPlayerRewardFx(const tf::Vector3& playerPosition, const tf::Vector3& screenPoint,
                            Game::Scripts::TilePuzzle::DragMode direction);
    void PlayPuzzleFinishFx(const tf::Vector3& playerPosition, const tf::Vector3& top, const tf::Vector3& bottom,
                            const tf::Vector3& left, const tf::Vector3& right);

    // The world position on `canvas` (z = 0 on its plane) under a world point seen by `camera`, and under
    // a screen point in pixels.
    static tf::Vector3 WorldToUiSpace(tf::Camera* camera, tf::Canvas* canvas, const tf::Vector3& worldPosition);
    static tf::Vector3 ViewPortToUiSpace(tf::Canvas* canvas, const tf::Vector3& screenPoint);

protected:
    void OnHideEnd() override;

private:
    AttractedUiParticles* Prepare(const tf::Vector3& playerPosition, const tf::Vector3& from, float angle);
    static tf::Camera* GameCamera();
};

}  // namespace Menus
