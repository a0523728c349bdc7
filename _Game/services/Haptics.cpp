#include "_Game/services/Haptics.h"

#include "engine/app/EngineLoop.h"
#include "engine/core/Time.h"

bool Haptics::PlayHaptic(int /*type*/, bool force) {
    if (!UseHaptics) return false;
    const double now = tf::Time::timeAsDouble();
    if (!force && now - _lastHapticTime < MIN_DELAY_HAPTICS) return false;
    _lastHapticTime = now;
    return true;
}

namespace {
// The switch belongs to one engine run.
[[maybe_unused]] const bool kResetAtShutdown = (tf::EngineLoop::AtShutdown([] { Haptics::UseHaptics = false; }), true);
}  // namespace
