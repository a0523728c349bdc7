// Hooks that point toolkit seams at the game's services, once per engine run.
#include "MorvalenTools/ads/Advertisement.h"
#include "MorvalenTools/menus/buttons/MenuButton.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/saves/UserSave.h"
#include "_Game/services/Device.h"
#include "_Game/services/Haptics.h"
#include "engine/app/EngineLoop.h"

namespace {
[[maybe_unused]] const bool kHooked = [] {
    // Menu buttons vibrate through the game's rate-limited haptics (and its on/off option).
    tf::EngineLoop::AtBoot([] {
        MorvalenTools::Menus::Buttons::MenuButton::SetHapticPlayer([](tf::HapticPreset p) { Haptics::PlayHaptic(p); });
        // The ads pace new players by the saved session count and size the banner for this screen.
        using MorvalenTools::VeskManager::Advertisement;
        Advertisement::SessionCountProvider = [] {
            UserSave* user = SaveMaster::GetSave<UserSave>();
            return user ? user->SessionCount : 0;
        };
        Advertisement::DownscaleProvider = [] { return Device::ResolutionDownScale(); };
        Advertisement::IsTabletProvider = [] { return Device::IsTablet(); };
    });
    return true;
}();
}  // namespace
