// Hooks that point toolkit seams at the game's services, once per engine run.
#include "MorvalenTools/menus/buttons/MenuButton.h"
#include "_Game/services/Haptics.h"
#include "engine/app/EngineLoop.h"

namespace {
[[maybe_unused]] const bool kHooked = [] {
    // Menu buttons vibrate through the game's rate-limited haptics (and its on/off option).
    tf::EngineLoop::AtBoot([] {
        MorvalenTools::Menus::Buttons::MenuButton::SetHapticPlayer([](tf::HapticPreset p) { Haptics::PlayHaptic(p); });
    });
    return true;
}();
}  // namespace
