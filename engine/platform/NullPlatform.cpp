/*
 * Refuses every window request with a logged error, and runs frames back to back until the
 * callback returns false.
 */
#include "engine/platform/NullPlatform.h"

#include "engine/core/Log.h"

namespace tf {

bool NullPlatform::OpenWindow(const WindowConfig&) {
    Log::Error("Cannot open a window: this run has no platform window (headless)");
    return false;
}

void NullPlatform::Run(const std::function<bool()>& frame) {
    while (frame()) {
    }
}

}  // namespace tf
