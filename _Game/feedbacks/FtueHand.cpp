#include "_Game/feedbacks/FtueHand.h"

#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "MorvalenTools/tutorial/UiTutorialHand.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "_Game/tile_puzzle/TilesGrid.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

#include <cmath>
#include <memory>

namespace Game {

TF_REGISTER_TYPE(FtueHand, "FtueHand", "Game.FtueHand");

using MorvalenTools::Menus::Feedbacks::UiFeedback;
using Scripts::TilePuzzle::DragMode;
using Scripts::TilePuzzle::TilePuzzle;

PuzzleBot::Plan FtueHand::Choose(const TilePuzzle& puzzle) {
    const std::vector<PuzzleBot::Plan> drags = PuzzleBot::CandidateDrags(puzzle.Grid());
    PuzzleBot::Plan plan;
    plan.axis = DragMode::Vertical;
    plan.cells = puzzle.Grid().Height() > 1 ? 1 : 0;
    if (!drags.empty()) plan = drags.front();
    // The candidates name the line only: the hand presses the middle of it.
    if (plan.axis == DragMode::Vertical)
        plan.cell.x = puzzle.Grid().Width() / 2;
    else
        plan.cell.y = puzzle.Grid().Height() / 2;
    return plan;
}

void FtueHand::OnEnable() { StartCoroutine(Demonstrate()); }

void FtueHand::OnDisable() {
    // The routine stopped with this object; the hand, whose gestures run elsewhere, goes too. Only a
    // hand that exists: this also runs while the scenes are torn down.
    UiFeedback* layer = UiFeedback::Instance();
    if (!layer || !layer->existingTutorialHand()) return;
    auto& hand = layer->TutorialHand;
    hand.StopLoopTap();
    if (hand.IsBeingHold()) hand.Hold(false);
    hand.HideInstantly();
}

tf::Routine FtueHand::Demonstrate() {
    co_await tf::Wait::RealSeconds(firstDelay);
    UiFeedback* layer = UiFeedback::Instance();
    if (!layer || !layer->tutorialHand()) co_return;
    tf::Ref<TilePuzzle> puzzle = tf::FindObjectOfType<TilePuzzle>();
    // Shown, settled and framed by its camera (which slides in with it), as the bot waits for it.
    const auto ready = [puzzle] {
        if (!puzzle || !puzzle->IsReady() || !puzzle->IsEnabled() || puzzle->IsMoving() || puzzle->IsCompleted()) return false;
        const tf::Camera* camera = puzzle->overlayCamera.get();
        return camera && std::fabs(camera->transform()->position().y) < 1e-3f && !tf::Tweens::IsTweening(camera->transform());
    };
    auto arrived = std::make_shared<bool>(false);
    auto& hand = layer->TutorialHand;
    while (puzzle) {
        // Polled, not Wait::Until: no awaiter holding a function is made inside this loop.
        while (!ready()) {
            if (!puzzle) co_return;
            co_await tf::Wait::NextFrame();
        }
        if (!puzzle || !UiFeedback::Exists()) co_return;
        const PuzzleBot::Plan plan = Choose(*puzzle);
        const tf::Vector2Int target = plan.axis == DragMode::Vertical ? plan.cell + tf::Vector2Int(0, plan.cells)
                                                                      : plan.cell + tf::Vector2Int(plan.cells, 0);
        const tf::Vector3 a = puzzle->LocalToScreenPoint(puzzle->Grid().GetTargetPosition(plan.cell));
        const tf::Vector3 b = puzzle->LocalToScreenPoint(puzzle->Grid().GetTargetPosition(target));
        layer->tutorialHand()->Teleport(layer->GetPosition(tf::Vector2(a.x, a.y)));
        co_await hand.Showing();
        hand.Hold(true);
        co_await tf::Wait::RealSeconds(0.15f);
        *arrived = false;
        layer->tutorialHand()->MoveTo(layer->GetPosition(tf::Vector2(b.x, b.y)), dragTime, [arrived] { *arrived = true; });
        while (!*arrived) co_await tf::Wait::NextFrame();
        co_await tf::Wait::RealSeconds(0.15f);
        hand.Hold(false);
        co_await hand.Hiding();
        ++_shown;
        co_await tf::Wait::RealSeconds(pause);
    }
}

}  // namespace Game
