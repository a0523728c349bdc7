// ScreenLayout: the one answer to "where does everything go on this screen". From the screen's size, its
// safe area and the advertising banner it gives the rectangles the game lays itself out in, in screen
// pixels with the origin at the bottom left:
//   screen   the whole screen
//   banner   the banner's strip along the bottom (height 0 without a banner), down to the screen's edge
//   ad       the ad inside the banner: above the bottom inset (a home indicator) and inside the side
//            insets; the strip's background alone fills what lies around it
//   safe     the safe area above the banner: clear of notches, rounded corners and the banner
//   hud      the band along the top of `safe` that the level label and the progression bar take
//   puzzle   the puzzle's square: whole, inside `safe` with `margin` on every side, resting on the bottom
//            (in the thumb's reach), as wide as it can be without taking more than kPuzzleShare of the
//            height between the banner and the hud
//   world    the free rectangle the fight is framed in: between the puzzle and the hud, `margin` inside
//            the safe area's sides; the cameras keep the fighters and their health bars inside it
// Menus, the puzzle and the cameras all read the same answer; it changes only when the screen, the safe
// area or the banner does:
//   const ScreenLayout::Frame& f = ScreenLayout::Current();
//   f.world.Contains(camera->WorldToScreenPoint(head));
//   EventToken t = ScreenLayout::Changed().Add([] { ... });   // raised by the first read after a change
// Compute() is the pure function behind Current(), for tests and tools. Each new answer is logged once:
// "[Layout] screen 1170x2532, puzzle 96,186 978x978, world 35,1199 1100x1049" (pixels, from the bottom left).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace MorvalenTools::Layout {

class ScreenLayout {
public:
    // What the layout is computed from.
    struct Input {
        tf::Vector2 screen{1080, 1920};
        tf::Rect safeArea{0, 0, 1080, 1920};  // the device's, in pixels
        float bannerHeight = 0;               // pixels from the screen's bottom edge the banner covers
    };
    struct Frame {
        tf::Rect screen, banner, ad, safe, hud, puzzle, world;
        float margin = 0;
        friend bool operator==(const Frame&, const Frame&) = default;
    };

    // The largest share of the height between the banner and the hud the puzzle may take.
    static constexpr float kPuzzleShare = 0.46f;
    // The margin: this share of the screen's shorter side.
    static constexpr float kMarginShare = 0.03f;
    // The hud's height in the canvas reference units of the menus (946 x 2048, match 0.75).
    static constexpr float kHudReferenceHeight = 230;

    static Frame Compute(const Input& input);
    // The layout of the current screen (tf::Screen, SafeArea::adsHeight).
    static const Frame& Current();
    static Input CurrentInput();
    // Raised when a read of Current() found the screen, safe area or banner changed.
    static tf::Event<>& Changed();
    // Pixels per canvas reference unit on a screen of this size (the menus' scaler).
    static float CanvasScale(tf::Vector2 screen);
};

}  // namespace MorvalenTools::Layout
