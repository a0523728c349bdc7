// Accessibility: the player's comfort options as the engine and the toolkit read them. The game sets
// them from its options (all off by default: today's look). Readers check them where the effect is made:
// camera shakes are not applied and screen flashes are skipped with reducedMotion, menu transitions run
// faster; the puzzle draws its seams with shapes as well as colours with highContrast; every Text grows
// by textScale where its rectangle has room.
//   if (tf::Accessibility::reducedMotion) return;   // no flash
#pragma once

namespace tf::Accessibility {

inline bool reducedMotion = false;
inline bool highContrast = false;
inline float textScale = 1.f;  // 1.25 with "larger text"
// How much faster menu transitions run with reducedMotion.
inline constexpr float kReducedMotionSpeed = 2.5f;
// Counts up on every change, so that what caches a look can redo it.
inline unsigned generation = 0;

inline void Set(bool reduced, bool contrast, bool larger) {
    if (reduced == reducedMotion && contrast == highContrast && (larger ? 1.25f : 1.f) == textScale) return;
    reducedMotion = reduced;
    highContrast = contrast;
    textScale = larger ? 1.25f : 1.f;
    ++generation;
}

}  // namespace tf::Accessibility
