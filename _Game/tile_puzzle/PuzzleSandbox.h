// PuzzleSandbox: plays the tile puzzle on its own, without the fight. On start it loads the saves,
// deals the first picture of its puzzle data, enables and shows the puzzle. On every completed picture
// it does what the combat manager does: records the forged weapon as seen, draws the next weapon and
// sets its level, explodes the finished picture and, 1 s later, deals the next picture one puzzle
// level higher.
#pragma once

#include "_Game/tile_puzzle/TilePuzzleData.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"

#include <memory>

namespace Game::Scripts::TilePuzzle {

class TilePuzzle;
class WeaponData;

class PuzzleSandbox final : public tf::Behaviour {
public:
    // Seconds between a completed picture and the next one.
    static constexpr float kNextPictureDelay = 1.f;

    tf::Ref<TilePuzzle> tilePuzzle;
    tf::AssetRef<TilePuzzleData> puzzleData;

    // Pictures completed since the sandbox started.
    int PuzzleIndex() const { return _puzzleIndex; }
    // The puzzle level of picture `index` from `startLevel`, saturating at the largest int.
    static int LevelOf(int startLevel, int index);

    template <class V>
    void Fields(V& v) {
        v("tilePuzzle", tilePuzzle);
        v("puzzleData", puzzleData);
    }
    TF_VISIT_FIELDS

    void Start() override;
    void OnDestroy() override;

private:
    void OnPuzzleCompleted(tf::Vector3 top, tf::Vector3 bottom, tf::Vector3 left, tf::Vector3 right);
    void Deal(std::shared_ptr<WeaponData> weapon);

    int _puzzleIndex = 0;
    tf::Ref<TilePuzzle> _subscribed;
};

}  // namespace Game::Scripts::TilePuzzle
