/*
 * Turns the screen size, safe area and banner height into pixel rectangles and keeps the last
 * result. Current gathers the input and calls Compute only when it differs from the cached one. A
 * change is therefore noticed, logged and announced through Changed only when something reads
 * Current.
 */
#include "MorvalenTools/layout/ScreenLayout.h"

#include "MorvalenTools/MenuManager/SafeArea.h"
#include "engine/app/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace MorvalenTools::Layout {

namespace {
struct Cache {
    std::optional<ScreenLayout::Input> input;
    ScreenLayout::Frame frame;
};
Cache& TheCache() {
    static Cache c;
    return c;
}
bool Same(const ScreenLayout::Input& a, const ScreenLayout::Input& b) {
    return a.screen == b.screen && a.safeArea == b.safeArea && a.bannerHeight == b.bannerHeight;
}
// Dropping the cached input makes the next read count as a first one, which logs but raises no
// event.
[[maybe_unused]] const bool kReset = (tf::EngineLoop::AtShutdown([] {
    TheCache().input.reset();
    ScreenLayout::Changed().Clear();
}), true);
}  // namespace

float ScreenLayout::CanvasScale(tf::Vector2 screen) {
    // The floor of 1 keeps a zero-sized window from giving scale 0. A 946 x 2048 screen gives
    // exactly 1.
    const float w = std::max(1.f, screen.x), h = std::max(1.f, screen.y);
    return std::pow(w / 946.f, 0.25f) * std::pow(h / 2048.f, 0.75f);
}

ScreenLayout::Frame ScreenLayout::Compute(const Input& in) {
    Frame f;
    const float W = std::max(1.f, in.screen.x), H = std::max(1.f, in.screen.y);
    f.screen = {0, 0, W, H};
    // The safe area, clipped to the screen (a platform may report one larger than the window).
    const float x0 = std::clamp(in.safeArea.x, 0.f, W), y0 = std::clamp(in.safeArea.y, 0.f, H);
    const float x1 = std::clamp(in.safeArea.x + in.safeArea.width, x0, W);
    const float y1 = std::clamp(in.safeArea.y + in.safeArea.height, y0, H);
    // The banner's height already counts the bottom inset it sits above.
    const float banner = std::clamp(in.bannerHeight, 0.f, y1);
    f.banner = {0, 0, W, banner};
    // With a bottom inset of 60 and a banner of 200, the ad spans 60 to 200 and safe starts at
    // 200; without a banner the ad has no height and safe starts at 60.
    const float adBottom = std::min(y0, banner);
    f.ad = {x0, adBottom, x1 - x0, banner - adBottom};
    const float safeBottom = std::max(y0, banner);
    f.safe = {x0, safeBottom, x1 - x0, std::max(0.f, y1 - safeBottom)};
    f.margin = std::round(kMarginShare * std::min(W, H));

    const float hudHeight = std::min(f.safe.height, std::ceil(kHudReferenceHeight * CanvasScale(in.screen)));
    f.hud = {f.safe.x, f.safe.y + f.safe.height - hudHeight, f.safe.width, hudHeight};

    const float below = std::max(0.f, f.safe.height - hudHeight);  // between the banner and the hud
    // On a 1000 x 2000 screen without insets or banner, the margin is 30 and the hud 230, leaving
    // 1770 below; the side is min(940, 814.2), floored to 814.
    const float side = std::max(0.f, std::floor(std::min(f.safe.width - 2 * f.margin, kPuzzleShare * below)));
    f.puzzle = {f.safe.x + (f.safe.width - side) * 0.5f, f.safe.y + f.margin, side, side};

    const float worldBottom = f.puzzle.y + f.puzzle.height + f.margin;
    // When the puzzle and margins reach past the hud's lower edge, the world gets height 0 instead
    // of a negative one.
    const float worldTop = std::max(worldBottom, f.hud.y);
    f.world = {f.safe.x + f.margin, worldBottom, std::max(0.f, f.safe.width - 2 * f.margin), worldTop - worldBottom};
    return f;
}

ScreenLayout::Input ScreenLayout::CurrentInput() {
    Input in;
    in.screen = {static_cast<float>(tf::Screen::width()), static_cast<float>(tf::Screen::height())};
    in.safeArea = tf::Screen::safeArea();
    in.bannerHeight = MenuManager::SafeArea::adsHeight;
    return in;
}

const ScreenLayout::Frame& ScreenLayout::Current() {
    Cache& c = TheCache();
    const Input in = CurrentInput();
    if (c.input && Same(*c.input, in)) return c.frame;
    const bool first = !c.input;
    c.input = in;
    const Frame next = Compute(in);
    const bool changed = !(next == c.frame);
    c.frame = next;
    if (first || changed) {
        const auto& p = c.frame.puzzle;
        const auto& w = c.frame.world;
        tf::Log::Infof("[Layout] screen {}x{}, puzzle {},{} {}x{}, world {},{} {}x{}", c.frame.screen.width,
                       c.frame.screen.height, p.x, p.y, p.width, p.height, w.x, w.y, w.width, w.height);
    }
    // The cache already holds the new input and frame, so a listener that calls Current gets the
    // new layout without raising the event again.
    if (changed && !first) Changed().Invoke();
    return c.frame;
}

tf::Event<>& ScreenLayout::Changed() {
    static tf::Event<> e;
    return e;
}

}  // namespace MorvalenTools::Layout
