/*
 * Connects Haptics to a real motor by installing a callback that turns a preset into a vibration.
 * The browser build hands the page the whole on and off pattern; the SDL build plays a single
 * rumble on a device it keeps open between install and removal.
 */
#include "engine/platform/SdlHaptics.h"

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL2/SDL.h>
#endif

namespace tf {

#ifdef __EMSCRIPTEN__

// The page's vibration: false where the browser has none (desktop browsers, iOS).
EM_JS(int, tf_has_vibrate, (), { return (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') ? 1 : 0; });
// The pointer is a byte address and HEAP32 counts in four-byte ints, hence the shift: address 4096
// is index 1024.
EM_JS(int, tf_vibrate, (const int* steps, int count), {
    var pattern = [];
    for (var i = 0; i < count; ++i) pattern.push(HEAP32[(steps >> 2) + i]);
    try { return navigator.vibrate(pattern) ? 1 : 0; } catch (e) { return 0; }
});

bool InstallDeviceHaptics() {
    if (!tf_has_vibrate()) return false;
    Haptics::SetBackend([](HapticPreset preset) {
        const HapticPattern pattern = Haptics::Pattern(preset);
        return tf_vibrate(pattern.ms.data(), pattern.count) != 0;
    });
    return true;
}

void RemoveDeviceHaptics() { Haptics::SetBackend(nullptr); }

#else

namespace {
SDL_Haptic* g_device = nullptr;
}

bool InstallDeviceHaptics() {
    // A repeated install keeps the open device and takes no second hold on the subsystem, which
    // removal releases once.
    if (g_device) return true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return false;
    if (SDL_NumHaptics() <= 0) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
        return false;
    }
    g_device = SDL_HapticOpen(0);
    if (!g_device || SDL_HapticRumbleInit(g_device) != 0) {
        Log::Warningf("[Haptics] the haptic device \"{}\" cannot rumble: {}", SDL_HapticName(0), SDL_GetError());
        if (g_device) SDL_HapticClose(g_device);
        g_device = nullptr;
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
        return false;
    }
    Log::Infof("[Haptics] vibrating through \"{}\"", SDL_HapticName(0));
    Haptics::SetBackend([](HapticPreset preset) {
        // A rumble has no gaps: steps 20, 60, 40 become one run of 20 + 40 = 60 ms.
        const HapticPattern pattern = Haptics::Pattern(preset);
        return g_device && SDL_HapticRumblePlay(g_device, pattern.strength, static_cast<Uint32>(pattern.onTime())) == 0;
    });
    return true;
}

void RemoveDeviceHaptics() {
    if (!g_device) return;
    // The callback goes first, so no preset is sent to a closed device.
    Haptics::SetBackend(nullptr);
    SDL_HapticClose(g_device);
    g_device = nullptr;
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

#endif

}  // namespace tf
