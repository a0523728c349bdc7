// The window's vibration back end for Haptics: navigator.vibrate in the browser (each preset's pattern
// as it stands), SDL's first haptic device on the desktop when one is plugged in (a rumble at the
// preset's strength for its on-time). Installed by SdlPlatform when a window opens, removed when it
// closes; without a motor nothing is installed and Haptics logs what it would play.
#pragma once

namespace tf {

bool InstallDeviceHaptics();
void RemoveDeviceHaptics();

}  // namespace tf
