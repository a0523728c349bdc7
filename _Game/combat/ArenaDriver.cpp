/*
 * Prepares the saves and a hidden puzzle, then polls every frame until a touch starts the run. The
 * bot is only asked for a tap here; the run itself still starts through the touch check.
 */
#include "_Game/combat/ArenaDriver.h"

#include "_Game/autoplay/PuzzleBot.h"
#include "_Game/combat/CombatManager.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace Game::Scripts::Combat {

TF_REGISTER_TYPE(ArenaDriver, "ArenaDriver", "_Game.Scripts.Combat.ArenaDriver");

void ArenaDriver::Visit(tf::FieldVisitor& visitor) { Fields(visitor); }

void ArenaDriver::Awake() { SaveMaster::LoadAll(); }

void ArenaDriver::Start() {
    auto* puzzle = tilePuzzle.get();
    auto* data = puzzleData.get();
    if (!puzzle || !data) return;
    puzzle->Setup(data->Width(), data->Height(), data->StartLevel(), data->GetRandomWeaponData(0));
    puzzle->HidePuzzle(true);
}

void ArenaDriver::Update() {
    if (_started) return;
    // Unscaled time lets the bot's delay run out even while the game's time scale is zero.
    _age += tf::Time::unscaledDeltaTime();
    if (tf::Input::touchCount() > 0) {
        _started = true;
        if (CombatManager* manager = CombatManager::Instance()) manager->StartRun();
        return;
    }
    if (_tapAsked || _age < botTapDelay) return;
    if (auto* bot = tf::FindObjectOfType<Game::PuzzleBot>(true)) {
        // Set only once a bot is found, so the search repeats until one exists and the tap is
        // asked for once.
        _tapAsked = true;
        bot->Tap({static_cast<float>(tf::Screen::width()) * 0.5f, static_cast<float>(tf::Screen::height()) * 0.3f});
    }
}

}  // namespace Game::Scripts::Combat
