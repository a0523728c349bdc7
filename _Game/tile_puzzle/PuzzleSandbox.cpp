/*
 * Runs an endless round of puzzles: deal a picture, wait for its completion, record the weapon,
 * explode the picture and deal again after a delay. Start deals the first picture, and from then
 * on each PuzzleCompleted event schedules the next Deal. _puzzleIndex carries the progress between
 * rounds and decides both the weapon drawn and the puzzle level.
 */
#include "_Game/tile_puzzle/PuzzleSandbox.h"

#include "MorvalenTools/core/CoroutineService.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <limits>

namespace Game::Scripts::TilePuzzle {

TF_REGISTER_TYPE(PuzzleSandbox, "PuzzleSandbox", "_Game.Scripts.TilePuzzle.PuzzleSandbox");

namespace {
const char* KindName(WeaponType kind) {
    switch (kind) {
        case WeaponType::Dagger: return "Dagger";
        case WeaponType::Sword: return "Sword";
        case WeaponType::Axe: return "Axe";
        case WeaponType::GreatSword: return "GreatSword";
        case WeaponType::Hammer: return "Hammer";
        case WeaponType::Spear: return "Spear";
    }
    return "?";
}
}  // namespace

// The puzzle level of picture `index`: saturates instead of overflowing (the grid stops growing long
// before).
int PuzzleSandbox::LevelOf(int startLevel, int index) {
    // The cast comes before the addition, so the sum is formed in 64 bits. The lower clamp turns a
    // start level of -3 with index 1 into 0.
    const long long level = static_cast<long long>(startLevel) + index;
    return static_cast<int>(std::clamp<long long>(level, 0, std::numeric_limits<int>::max()));
}

void PuzzleSandbox::Start() {
    TilePuzzle* puzzle = tilePuzzle.get();
    TilePuzzleData* data = puzzleData.get();
    if (!puzzle || !data) {
        tf::Log::Error("[PuzzleSandbox] tilePuzzle and puzzleData must both be set");
        return;
    }
    // Loaded before the first picture is dealt, because OnPuzzleCompleted looks up PlayerSave to
    // record the weapon.
    SaveMaster::LoadAll();
    puzzle->PuzzleCompleted.Add(this, &PuzzleSandbox::OnPuzzleCompleted);
    _subscribed = puzzle;
    Deal(data->GetRandomWeaponData(0));
    puzzle->EnablePuzzle();
}

void PuzzleSandbox::OnDestroy() {
    if (TilePuzzle* puzzle = _subscribed.get()) puzzle->PuzzleCompleted.Remove(this, &PuzzleSandbox::OnPuzzleCompleted);
}

void PuzzleSandbox::Deal(std::shared_ptr<WeaponData> weapon) {
    TilePuzzle* puzzle = tilePuzzle.get();
    TilePuzzleData* data = puzzleData.get();
    // Checked again here because the delayed call arrives a second later, when either reference
    // may have gone.
    if (!puzzle || !data) return;
    const int level = LevelOf(data->StartLevel(), _puzzleIndex);
    puzzle->Setup(data->Width(), data->Height(), level, std::move(weapon));
    puzzle->ShowPuzzle();
}

void PuzzleSandbox::OnPuzzleCompleted(tf::Vector3, tf::Vector3, tf::Vector3, tf::Vector3) {
    TilePuzzle* puzzle = tilePuzzle.get();
    TilePuzzleData* data = puzzleData.get();
    if (!puzzle || !data) return;
    // Read before the next deal, whose Setup hands the puzzle another weapon.
    std::shared_ptr<WeaponData> forged = puzzle->WeaponDataAsset();
    // Raised before the draw below, so weapon and level both belong to the next picture: from
    // start level 3, the first completion draws with index 1 and level 4.
    if (_puzzleIndex < std::numeric_limits<int>::max()) ++_puzzleIndex;
    PlayerSave* save = SaveMaster::GetSave<PlayerSave>();
    if (save && forged)
        save->AddSeenWeapon(*forged);
    else if (!save)
        tf::Log::Error("[PuzzleSandbox] there is no PlayerSave to record the forged weapon in");
    std::shared_ptr<WeaponData> next = data->GetRandomWeaponData(_puzzleIndex);
    const int level = LevelOf(data->StartLevel(), _puzzleIndex);
    if (next) {
        next->SetLevel(level);
        // Decoded now, while the finished picture explodes, rather than on the frame it is dealt.
        if (tf::Texture2D* picture = next->Texture()) picture->Prefetch();
    }
    if (forged)
        tf::Log::Infof("[PuzzleSandbox] forged {} ({}); next picture at puzzle level {}", forged->assetPath(),
                       KindName(forged->weaponType), level);

    puzzle->ExplodeAndHidePuzzle();
    // The callback holds a Ref, not a raw this, so a sandbox destroyed during the delay deals
    // nothing. The captured shared pointer keeps the drawn weapon alive until then.
    tf::Ref<PuzzleSandbox> self(this);
    CoroutineService::Delay(kNextPictureDelay, [self, next] {
        if (PuzzleSandbox* sandbox = self.get()) sandbox->Deal(next);
    });
}

}  // namespace Game::Scripts::TilePuzzle
