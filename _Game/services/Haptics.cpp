/*
 * Gates vibration requests on UseHaptics. Both play methods stamp one shared time, so a preset
 * also holds back the next unforced PlayHaptic.
 */
#include "_Game/services/Haptics.h"

#include "engine/app/EngineLoop.h"
#include "engine/core/Time.h"

namespace {
[[maybe_unused]] const bool kReset = (tf::EngineLoop::AtShutdown([] {
    Haptics::UseHaptics = false;
    Haptics::_lastHapticTime = 0;
}), true);
}  // namespace

bool Haptics::PlayHaptic(tf::HapticPreset, bool force) {
    if (!UseHaptics) return false;
    const double now = tf::Time::timeAsDouble();
    // Dropped requests leave the stamp alone: after one played at 5.00 s, 5.05 is dropped and 5.20
    // plays.
    if (!force && now - _lastHapticTime < MIN_DELAY_HAPTICS) return false;
    tf::Haptics::Play(tf::HapticPreset::LightImpact);
    _lastHapticTime = now;
    return true;
}

bool Haptics::PlayPreset(tf::HapticPreset preset) {
    if (!UseHaptics) return false;
    tf::Haptics::Play(preset);
    _lastHapticTime = tf::Time::timeAsDouble();
    return true;
}
