// The debug panel's "Audio" section: the player's sound, music and vibration switches, set through the
// options service as the options panel sets them (so they are saved).
#include "_Game/services/GameOptionsService.h"
#include "engine/app/EngineLoop.h"
#include "engine/debug/DebugPanel.h"

namespace Game::Debug {
namespace {

void RegisterAudioSection() {
    static const int owner = 0;
    tf::DebugPanel* panel = tf::DebugPanel::Instance();
    if (!panel) return;
    panel->RemoveOwner(&owner);
    panel->AddToggle("Audio", "Sound", [] { return !GameOptionsService::IsSoundMuted(); },
                     [](bool on) { GameOptionsService::MuteSound(!on); }, &owner);
    panel->AddToggle("Audio", "Music", [] { return !GameOptionsService::IsMusicMuted(); },
                     [](bool on) { GameOptionsService::MuteMusic(!on); }, &owner);
    panel->AddToggle("Audio", "Vibration", [] { return GameOptionsService::HapticsEnabled(); },
                     [](bool on) { GameOptionsService::EnableHaptics(on); }, &owner);
}

const bool registered = [] {
    tf::EngineLoop::AtBoot(&RegisterAudioSection, 10);
    return true;
}();

}  // namespace
}  // namespace Game::Debug
