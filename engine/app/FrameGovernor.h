// FrameGovernor: how often the window makes a frame. A screen whose only motion is an idle loop (the
// start menu waiting for its tap, a menu waiting for its button) holds a rest while it shows; while any
// rest is held the platform paces frames at kRestingRate instead of the target rate. A finger down, or
// any event from the OS, ends the wait for the next frame at once, so a tap is answered in the frame it
// arrives and a drag runs at the full rate. Screens that do not change at all are not drawn either way
// (RenderPipeline's idle skip). Headless runs are not paced and ignore it.
//   FrameGovernor::Rest(this);   // shown and waiting
//   FrameGovernor::Wake(this);   // hidden (or destroyed): back to the target rate
#pragma once

#include <vector>

namespace tf {

class FrameGovernor {
public:
    static constexpr int kRestingRate = 30;

    static void Rest(const void* holder);
    static void Wake(const void* holder);  // a holder that holds nothing is ignored
    static bool resting() { return !holders().empty(); }
    // The rate the platform paces to while no finger is down: kRestingRate while resting, else 0
    // (the target rate).
    static int restingRate() { return resting() ? kRestingRate : 0; }
    // Forgets every rest (the engine's shutdown).
    static void Reset() { holders().clear(); }

private:
    static std::vector<const void*>& holders();
};

}  // namespace tf
