// GameSound: the game's sound layer. It listens to what already happens and plays it through the
// audio manager, changing nothing else:
//   - a row or column hopping to another cell while dragged: "TileMove";
//   - each new join: "Join1" .. "Join8", one step up a pentatonic scale per join of a combo (joins less
//     than comboWindow seconds apart), back to the bottom after a pause or a forged picture;
//   - a completed picture: "Forge";
//   - GameSoundEvents: "Hit", "EnemyDefeated", "Victory", "Defeat", "Click"; MegaAttack ducks the music;
//   - the looping music from its first frame.
// It applies the saved sound and music options to the manager when it starts, so a choice made in an
// earlier session holds. Pitch variety comes from its own random stream, never the game's.
// In a scene: {"$type": "GameSound", "tilePuzzle": {"$id": 1}}
#pragma once

#include "engine/core/Random.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "_Game/tile_puzzle/DragMode.h"
#include "_Game/tile_puzzle/TilePuzzle.h"

#include <string>

namespace Game::Scripts::Sound {

class GameSound final : public tf::Behaviour {
public:
    static constexpr int kJoinSteps = 8;

    tf::Ref<Game::Scripts::TilePuzzle::TilePuzzle> tilePuzzle;  // may be empty (no puzzle on screen)
    std::string music = "Music";
    float comboWindow = 2.5f;  // seconds
    float duckVolume = 0.35f;  // music factor while ducked

    // The join step the next join plays (0 = "Join1").
    int ComboStep() const { return _combo; }

    template <class V>
    void Fields(V& v) {
        v("tilePuzzle", tilePuzzle);
        v("music", music);
        v("comboWindow", comboWindow);
        v("duckVolume", duckVolume);
    }
    TF_VISIT_FIELDS

    void Start() override;  // subscribes; the first Update applies the options and starts the music
    void Update() override;
    void OnDestroy() override;

private:
    void OnConnection(tf::Vector3 position, Game::Scripts::TilePuzzle::DragMode mode);
    void OnCompleted(tf::Vector3, tf::Vector3, tf::Vector3, tf::Vector3);
    void OnHit();
    void OnEnemyDefeated();
    void OnVictory();
    void OnDefeat();
    void OnLowHealth();
    void OnButtonClick();
    void OnMegaAttack(float seconds);
    void Play(const char* id, float pitch = 999);
    void ApplyMusicVolume();

    tf::Ref<Game::Scripts::TilePuzzle::TilePuzzle> _subscribed;
    int _combo = 0;
    double _lastJoin = -1e9;
    bool _dragging = false;
    Game::Scripts::TilePuzzle::CellBounds _bounds;
    float _duck = 1, _duckUntil = -1;
    tf::RandomStream _random{0x50f7};
    bool _started = false;
};

}  // namespace Game::Scripts::Sound
