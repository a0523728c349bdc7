// ArenaDriver: runs the fight without the level flow, in the Arena scene. It loads the saves, deals the
// first picture as the flow would, and stands in for the start menu: the first touch starts the run
// (the autoplay bot taps the screen for it). The end of the run reloads the scene (CombatFlow).
#pragma once

#include "_Game/tile_puzzle/TilePuzzleData.h"
#include "engine/assets/AssetRef.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"

namespace Game::Scripts::TilePuzzle {
class TilePuzzle;
}

namespace Game::Scripts::Combat {

class ArenaDriver final : public tf::Behaviour {
public:
    static constexpr int ExecutionOrder = -1200;  // the saves are loaded before the fighters read them

    tf::Ref<Game::Scripts::TilePuzzle::TilePuzzle> tilePuzzle;
    tf::AssetRef<Game::Scripts::TilePuzzle::TilePuzzleData> puzzleData;
    // Seconds after which the autoplay bot taps to start.
    float botTapDelay = 0.6f;

    bool HasStarted() const { return _started; }

    void Visit(tf::FieldVisitor& visitor) override;
    template <class V> void Fields(V& v) { v("tilePuzzle", tilePuzzle); v("puzzleData", puzzleData); v("botTapDelay", botTapDelay); }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool _started = false;
    bool _tapAsked = false;
    float _age = 0;
};

}  // namespace Game::Scripts::Combat
