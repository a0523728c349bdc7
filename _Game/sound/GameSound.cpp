/*
 * Turns puzzle and fight events into sounds. Start subscribes the handlers and OnDestroy must
 * remove the same set, since the GameSoundEvents outlive this object. Update does the work no
 * event announces: the first-frame options and music, the hop of a dragged block found by
 * comparing bounds between frames, and the fade of the music towards its ducked or full level.
 * OnMegaAttack only sets a deadline that Update reads.
 */
#include "_Game/sound/GameSound.h"

#include "MorvalenTools/audio/AudioManager.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/saves/UserSave.h"
#include "_Game/sound/GameSoundEvents.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace Game::Scripts::Sound {

TF_REGISTER_TYPE(GameSound, "GameSound", "_Game.Scripts.Sound.GameSound");

namespace Audio = MorvalenTools::AudioManager;
using Game::Scripts::TilePuzzle::DragMode;

namespace {
const char* const kJoins[GameSound::kJoinSteps] = {"Join1", "Join2", "Join3", "Join4",
                                                   "Join5", "Join6", "Join7", "Join8"};
}

void GameSound::Start() {
    if (auto* puzzle = tilePuzzle.get()) {
        puzzle->ConnectionValidated.Add(this, &GameSound::OnConnection);
        puzzle->PuzzleCompleted.Add(this, &GameSound::OnCompleted);
        // Remembers the puzzle subscribed to, so OnDestroy unsubscribes from that one even if
        // tilePuzzle has changed since.
        _subscribed = puzzle;
    }
    GameSoundEvents::Hit().Add(this, &GameSound::OnHit);
    GameSoundEvents::EnemyDefeated().Add(this, &GameSound::OnEnemyDefeated);
    GameSoundEvents::Victory().Add(this, &GameSound::OnVictory);
    GameSoundEvents::Defeat().Add(this, &GameSound::OnDefeat);
    GameSoundEvents::LowHealth().Add(this, &GameSound::OnLowHealth);
    GameSoundEvents::ButtonClick().Add(this, &GameSound::OnButtonClick);
    GameSoundEvents::MegaAttack().Add(this, &GameSound::OnMegaAttack);
}

void GameSound::OnDestroy() {
    if (auto* puzzle = _subscribed.get()) {
        puzzle->ConnectionValidated.Remove(this, &GameSound::OnConnection);
        puzzle->PuzzleCompleted.Remove(this, &GameSound::OnCompleted);
    }
    GameSoundEvents::Hit().Remove(this, &GameSound::OnHit);
    GameSoundEvents::EnemyDefeated().Remove(this, &GameSound::OnEnemyDefeated);
    GameSoundEvents::Victory().Remove(this, &GameSound::OnVictory);
    GameSoundEvents::Defeat().Remove(this, &GameSound::OnDefeat);
    GameSoundEvents::LowHealth().Remove(this, &GameSound::OnLowHealth);
    GameSoundEvents::ButtonClick().Remove(this, &GameSound::OnButtonClick);
    GameSoundEvents::MegaAttack().Remove(this, &GameSound::OnMegaAttack);
}

void GameSound::Play(const char* id, float pitch) {
    // Without a manager the sound is dropped.
    if (Audio::AudioManager* manager = Audio::AudioManager::Existing()) manager->Play(id, 999, pitch);
}

void GameSound::Update() {
    Audio::AudioManager* manager = Audio::AudioManager::Existing();
    if (!_started) {
        // After every Start: the saves are loaded by then.
        _started = true;
        // The mutes go in before the music is played, so it begins under the saved choice.
        if (UserSave* user = SaveMaster::GetSave<UserSave>(); user && manager) {
            manager->Mute(Audio::Channels::SFX, user->GameOptions.IsSoundMuted);
            manager->Mute(Audio::Channels::Music, user->GameOptions.IsMusicMuted);
        }
        if (!music.empty()) Play(music.c_str());
    }

    // A dragged block hopping to another cell.
    if (auto* puzzle = tilePuzzle.get()) {
        const bool dragging = puzzle->CurrentDragMode() != DragMode::None && !puzzle->CapturedTiles().empty();
        const auto bounds = puzzle->CapturedBounds();
        // The previous frame must belong to a drag too, so picking a block up is silent: there are
        // no earlier bounds of that drag to compare with.
        if (dragging && _dragging && !(bounds == _bounds)) Play("TileMove", 0.95f + 0.1f * _random.NextFloat01());
        _dragging = dragging;
        _bounds = bounds;
    }

    // The music ducks under the mega attack and comes back (real time: the attack slows the game).
    const float target = tf::Time::unscaledTime() < _duckUntil ? duckVolume : 1.f;
    if (_duck != target) {
        // The factor moves by 3 per real second, so going from 1 to 0.35 takes about 0.22 s. The
        // min and max below land it exactly on the target, which ends the fade; without them it
        // would overshoot back and forth.
        const float step = 3.f * tf::Time::unscaledDeltaTime();
        _duck = _duck < target ? std::min(target, _duck + step) : std::max(target, _duck - step);
        ApplyMusicVolume();
    }
}

// Rebuilds the volume from its base factors times _duck, not from the current volume, so repeated
// steps don't compound. Players on the same channel that hold other audio data are left alone.
void GameSound::ApplyMusicVolume() {
    Audio::AudioManager* manager = Audio::AudioManager::Existing();
    if (!manager) return;
    auto data = manager->FindAudioData(music);
    if (!data) return;
    for (const auto& channel : manager->ChannelList()) {
        if (channel.channel != data->channel) continue;
        for (const auto& ref : channel.audioObjects)
            if (Audio::AudioObject* player = ref.get(); player && player->currentAudioData.get() == data.get())
                player->audioSource()->SetVolume(player->BaseVolume() * data->volumeRatio * manager->globalVolume * _duck);
    }
}

void GameSound::OnConnection(tf::Vector3, DragMode) {
    const double now = tf::Time::unscaledTimeAsDouble();
    // With the default window of 2.5 s, joins at 10, 11 and 12 s play Join1, Join2 and Join3, and
    // one at 15 s starts over at Join1. From the eighth join of a combo on, the index stays at 7
    // and Join8 repeats.
    if (now - _lastJoin > comboWindow) _combo = 0;
    _lastJoin = now;
    Play(kJoins[std::min(_combo, kJoinSteps - 1)]);
    ++_combo;
}

void GameSound::OnCompleted(tf::Vector3, tf::Vector3, tf::Vector3, tf::Vector3) {
    Play("Forge");
    _combo = 0;
    _lastJoin = -1e9;
}

void GameSound::OnHit() { Play("Hit", 0.92f + 0.16f * _random.NextFloat01()); }
void GameSound::OnEnemyDefeated() { Play("EnemyDefeated"); }
void GameSound::OnVictory() { Play("Victory"); }
void GameSound::OnDefeat() { Play("Defeat"); }
// A low, slow thump: the hit's sound an octave and a half down.
void GameSound::OnLowHealth() { Play("Hit", 0.55f); }
void GameSound::OnButtonClick() { Play("Click"); }

void GameSound::OnMegaAttack(float seconds) {
    // A shorter attack can't cut a longer duck: with a deadline of 12 s, a 1 s attack at 10 s
    // leaves it at 12.
    _duckUntil = std::max(_duckUntil, tf::Time::unscaledTime() + seconds);
}

}  // namespace Game::Scripts::Sound
