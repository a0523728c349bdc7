// ScreenFlash: a short full-screen flash over the game and its menus (the mega attack's impact). The
// overlay is made on first use in the active scene and goes with it; the flash fades on real time, so
// slow motion does not stretch it. With reduced motion (tf::Accessibility) nothing flashes.
//   ScreenFlash::Play();                                   // white, 0.8 at its peak, gone in 0.3 s
//   ScreenFlash::Play(tf::Color(1, 0.9f, 0.6f), 0.6f, 0.5f);
#pragma once

#include "engine/core/Math.h"

namespace tf {
class Image;
}

namespace Game::Scripts::Combat {

class ScreenFlash {
public:
    static void Play(const tf::Color& color = tf::Color(1, 0.97f, 0.88f, 1), float peak = 0.8f, float duration = 0.3f);
    // How many flashes were started (tests; none with reduced motion), and the overlay's picture while one exists.
    static int playedCount();
    static tf::Image* Overlay();
};

}  // namespace Game::Scripts::Combat
