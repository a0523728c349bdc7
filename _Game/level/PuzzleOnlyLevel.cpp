#include "_Game/level/PuzzleOnlyLevel.h"

#include "MorvalenTools/core/CoroutineService.h"
#include "_Game/Menus/MenuFTUE.h"
#include "_Game/Menus/MenuProgression.h"
#include "_Game/Menus/MenuStart.h"
#include "_Game/level/BasicSceneLevel.h"
#include "_Game/level/LevelDebug.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/sound/GameSoundEvents.h"
#include "_Game/tile_puzzle/PuzzleSandbox.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace Game {

TF_REGISTER_TYPE(PuzzleOnlyLevel, "PuzzleOnlyLevel", "Game.PuzzleOnlyLevel");

using Game::Scripts::TilePuzzle::DragMode;
using Game::Scripts::TilePuzzle::PuzzleSandbox;
using Game::Scripts::TilePuzzle::TilePuzzle;

void PuzzleOnlyLevel::Start() {
    if (auto* start = Menus::MenuStart::Instance()) start->OnStart.Add(this, &PuzzleOnlyLevel::OnStart);
    TilePuzzle* puzzle = level ? level->TilePuzzle() : nullptr;
    if (!puzzle) {
        tf::Log::Error("[Level] PuzzleOnlyLevel needs its level root with a puzzle");
        return;
    }
    puzzle->ConnectionValidated.Add([this](tf::Vector3, DragMode) { OnConnection(); });
    puzzle->PuzzleCompleted.Add([this](tf::Vector3, tf::Vector3, tf::Vector3, tf::Vector3) { OnCompleted(); });
    _subscribed = true;
}

void PuzzleOnlyLevel::OnDestroy() {
    if (auto* start = Menus::MenuStart::Existing()) start->OnStart.Remove(this, &PuzzleOnlyLevel::OnStart);
    // The puzzle dies with the level, and its events with it.
}

void PuzzleOnlyLevel::OnStart() {
    TilePuzzle* puzzle = level ? level->TilePuzzle() : nullptr;
    if (!puzzle) return;
    if (auto* progression = Menus::MenuProgression::Instance()) {
        progression->Show();
        progression->UpdateProgression(0);
    }
    if (auto* ftue = Menus::MenuFTUE::Existing(); ftue && ftue->IsShownOrAlmost()) ftue->NextFtue();
    puzzle->ShowPuzzle();
    puzzle->EnablePuzzle();
}

void PuzzleOnlyLevel::OnConnection() {
    if (_joined) return;
    _joined = true;
    if (auto* ftue = Menus::MenuFTUE::Existing(); ftue && ftue->IsShownOrAlmost()) ftue->NextFtue();
}

void PuzzleOnlyLevel::OnCompleted() {
    TilePuzzle* puzzle = level ? level->TilePuzzle() : nullptr;
    if (!puzzle) return;
    if (auto* ftue = Menus::MenuFTUE::Existing(); ftue && ftue->IsShownOrAlmost()) ftue->Hide();
    if (PlayerSave* save = SaveMaster::GetSave<PlayerSave>(); save && puzzle->WeaponDataAsset())
        save->AddSeenWeapon(*puzzle->WeaponDataAsset());
    ++_pictures;
    tf::Log::Infof("[Level] picture {} of {} forged", _pictures, picturesToWin);
    if (auto* progression = Menus::MenuProgression::Existing())
        progression->UpdateProgression(static_cast<float>(_pictures) / static_cast<float>(std::max(picturesToWin, 1)));
    puzzle->ExplodeAndHidePuzzle();
    tf::Ref<PuzzleOnlyLevel> self(this);
    const bool won = _pictures >= picturesToWin;
    CoroutineService::Delay(NEXT_PICTURE_DELAY, [self, won] {
        PuzzleOnlyLevel* me = self.get();
        if (!me) return;
        if (won) {
            Game::Scripts::Sound::GameSoundEvents::Victory().Invoke();
            if (auto* progression = Menus::MenuProgression::Existing()) progression->Hide();
            LevelDebug::WinLevel();
        } else {
            me->Deal(me->_pictures);
        }
    });
}

void PuzzleOnlyLevel::Deal(int index) {
    TilePuzzle* puzzle = level ? level->TilePuzzle() : nullptr;
    auto* data = level ? level->TilePuzzleData() : nullptr;
    if (!puzzle || !data) return;
    puzzle->Setup(data->Width(), data->Height(), PuzzleSandbox::LevelOf(data->StartLevel(), index),
                  data->GetRandomWeaponData(index));
    puzzle->ShowPuzzle();
    puzzle->EnablePuzzle();
}

}  // namespace Game
