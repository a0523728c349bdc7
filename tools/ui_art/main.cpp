// ui_art: draws the UI's sprites into atlases (UiAtlas.png, and EndMenusAtlas.png for the end-of-level
// and options screens; at 2x the 946 x 2048 reference) and
// writes a Sprite file for each and the Icons sprite sheet that texts use for <sprite> tags.
// Every shape is a signed distance in pixels (negative inside), so edges, outlines, bottom edges and
// highlights are all one evaluation per pixel; the output is the same bytes on every run.
//   ui_art _Game/Art/UI
//   tools/ui_art/regenerate [OUT]   # the entry point (tools/README.md): builds this and writes OUT/_Game/Art/UI
#include "../common/Draw2D.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace draw2d;


// ---- the sprites (painted in a y-down frame: y = 0 is the top row) ----

Canvas Button(std::uint32_t face, std::uint32_t edge, bool pressed) {
    const int S = 200;
    Canvas c(S, S);
    const float r = 52, edgeH = pressed ? 4 : 18;
    // The 6-pixel margin makes room for the shadow: moved down by 3 and grown by 2, its lower edge
    // lands at y = 199 of 200.
    const V2 half{S / 2.f - 6, S / 2.f - 6};
    const V2 mid{S / 2.f, S / 2.f};
    // Soft contact shadow, the darker bottom edge, then the face above it.
    c.Fill([&](V2 p) { return RoundRect(p, mid + V2{0, 3}, half, r) - 2; }, Hex(0x000000, 0.18f));
    c.Fill([&](V2 p) { return RoundRect(p, mid, half, r); }, Hex(edge));
    // The raised face is 14 pixels shorter than the body and centred 7 higher, so it spans y = 6
    // to 180 while the body reaches 194, and 14 pixels of edge colour show below it. When pressed,
    // edgeH - 4 is 0 and the face takes the body's full height, which makes the button look sunk.
    const V2 faceMid = mid + V2{0, pressed ? 0 : -(edgeH - 4) / 2.f};
    const V2 faceHalf{half.x, half.y - (edgeH - 4) / 2.f};
    Rgba top = Mix(Hex(face), Hex(0xFFFFFF), pressed ? 0.06f : 0.22f), bottom = Hex(face);
    if (pressed) bottom = Mix(Hex(face), Hex(edge), 0.25f);
    // The gradient runs from y = 10 to y = 170 and is clamped beyond that, so it is the same for
    // both states and only the two end colours differ.
    c.Fill([&](V2 p) { return RoundRect(p, faceMid, faceHalf, r - 2); },
           [&](V2 p) { return Mix(top, bottom, Clamp01((p.y - 10) / (S - 40))); });
    // A gloss band along the top of the face.
    c.Fill([&](V2 p) {
        // The larger of two distances is their intersection, so the band cannot spill past the
        // face. The face's top is y = 6 in both states, which keeps the band at y = 22 to 42 and
        // stops it jumping when the sprites are swapped.
        return std::max(RoundRect(p, faceMid + V2{0, -faceHalf.y + 26}, {faceHalf.x - 26, 10}, 10),
                        RoundRect(p, faceMid, faceHalf, r - 2));
    }, Hex(0xFFFFFF, pressed ? 0.12f : 0.28f));
    return c;
}

// The corner curves end 50 pixels in (margin 2 plus radius 48), inside the 56-pixel borders that
// main gives this sprite. A larger radius needs larger borders, or slicing would stretch the
// curve.
Canvas Panel() {
    const int S = 160;
    Canvas c(S, S);
    const V2 mid{S / 2.f, S / 2.f};
    c.Fill([&](V2 p) { return RoundRect(p, mid, {S / 2.f - 2, S / 2.f - 2}, 48); }, Hex(0x1E2A3A, 0.85f));
    // A faint inner rim.
    c.Fill([&](V2 p) {
        float d = RoundRect(p, mid, {S / 2.f - 6, S / 2.f - 6}, 44);
        return std::abs(d) - 1.5f;
    }, Hex(0xFFFFFF, 0.10f));
    return c;
}

// Track and fill share one outline, so a fill laid over a track of the same size matches it
// exactly. The radius equals the half height, 22, which makes the ends half circles that finish at
// x = 24, the left and right border in main. `fill` is ignored for a track.
Canvas Bar(std::uint32_t fill, bool track) {
    const int W = 96, H = 48;
    Canvas c(W, H);
    const V2 mid{W / 2.f, H / 2.f};
    if (track) {
        c.Fill([&](V2 p) { return RoundRect(p, mid, {W / 2.f - 2, H / 2.f - 2}, 22); }, Hex(0x0F1722, 0.75f));
    } else {
        c.Fill([&](V2 p) { return RoundRect(p, mid, {W / 2.f - 2, H / 2.f - 2}, 22); },
               [&](V2 p) { return Mix(Mix(Hex(fill), Hex(0xFFFFFF), 0.25f), Hex(fill), Clamp01(p.y / H)); });
        // The highlight starts at x = 16 and its rounded end is over by x = 20, so it too stays
        // inside the 24-pixel border and only its straight part stretches.
        c.Fill([&](V2 p) { return RoundRect(p, mid + V2{0, -10}, {W / 2.f - 16, 4}, 4); }, Hex(0xFFFFFF, 0.35f));
    }
    return c;
}

Canvas Solid() {
    Canvas c(8, 8);
    // A constant distance of -10 puts every pixel deep inside the shape, so the patch is solid
    // white up to its edges with no softened border.
    c.Fill([](V2) { return -10.f; }, Hex(0xFFFFFF));
    return c;
}

Canvas Disc(int S, std::uint32_t colour) {
    Canvas c(S, S);
    const V2 mid{S / 2.f, S / 2.f};
    // The radii S / 2 - 3 and S / 2 - 10 leave an outline ring 7 pixels wide whatever the size;
    // only the disc itself scales with S.
    c.Fill([&](V2 p) { return Circle(p, mid, S / 2.f - 3); }, kOutline);
    c.Fill([&](V2 p) { return Circle(p, mid, S / 2.f - 10); },
           [&](V2 p) { return Mix(Mix(Hex(colour), Hex(0xFFFFFF), 0.3f), Hex(colour), Clamp01(p.y / S)); });
    return c;
}

// Icons: 128 x 128, each with the same dark outline.
constexpr int kIcon = 128;

Canvas Coin() {
    Canvas c(kIcon, kIcon);
    const V2 m{64, 64};
    c.Fill([&](V2 p) { return Circle(p, m, 58); }, kOutline);
    c.Fill([&](V2 p) { return Circle(p, m, 52); }, Hex(0xE0A800));
    // The face is 4 pixels smaller than the rim and sits 3 higher, so the rim shows 1 pixel at the
    // top and 7 at the bottom, which reads as thickness. The ring and bar below use the same shift
    // to stay centred on the face.
    c.Fill([&](V2 p) { return Circle(p, m + V2{0, -3}, 48); }, Hex(0xFFC93C));
    c.Fill([&](V2 p) { return std::abs(Circle(p, m + V2{0, -3}, 34)) - 3; }, Hex(0xE0A800));
    c.Fill([&](V2 p) { return RoundRect(p, m + V2{0, -3}, {7, 20}, 5); }, Hex(0xE0A800));
    c.Fill([&](V2 p) { return Capsule(p, {38, 36}, {52, 26}, 5); }, Hex(0xFFFFFF, 0.7f));
    return c;
}

// Returns ten corners, 36 degrees apart, alternating between the outer and inner radius. The first
// angle is -90 degrees, which points up because y grows downward, so even indices are the tips.
std::vector<V2> StarPoints(V2 c, float outer, float inner) {
    std::vector<V2> v;
    for (int i = 0; i < 10; ++i) {
        float a = -3.14159265f / 2 + float(i) * 3.14159265f / 5;
        float r = i % 2 ? inner : outer;
        v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return v;
}

Canvas Star() {
    Canvas c(kIcon, kIcon);
    // The centre is 4 pixels below the middle because a star reaches higher than it does low: the
    // top tip is at y = 8, the lower ones near 116.5. Centred on 64, the tip would be at 4 and the
    // 5-pixel outline would be cut off.
    auto pts = StarPoints({64, 68}, 60, 26);
    c.Fill([&](V2 p) { return Polygon(p, pts) - 5; }, kOutline);
    c.Fill([&](V2 p) { return Polygon(p, pts) + 1; },
           [&](V2 p) { return Mix(Hex(0xFFE27A), Hex(0xFFB300), Clamp01((p.y - 10) / 110)); });
    auto inner = StarPoints({64, 68}, 30, 13);
    c.Fill([&](V2 p) { return Polygon(p, inner); }, Hex(0xFFFFFF, 0.25f));
    return c;
}

Canvas Sword() {
    Canvas c(kIcon, kIcon);
    // All three points lie on the diagonal x + y = 128, which keeps blade and grip in one line.
    // The cross-piece runs at right angles to it, with its middle exactly at `guard`; move one
    // point and the others must follow.
    const V2 tip{108, 20}, guard{46, 82}, pommel{22, 106};
    auto blade = [&](V2 p) { return Capsule(p, guard, tip, 9); };
    auto cross = [&](V2 p) { return Capsule(p, {30, 66}, {62, 98}, 7); };
    auto grip = [&](V2 p) { return Capsule(p, guard, pommel, 6); };
    auto all = [&](V2 p) { return std::min({blade(p), cross(p), grip(p), Circle(p, pommel, 9)}); };
    // The parts are joined with min before the outline is grown, so one outline runs around the
    // whole sword and none is drawn between the parts. Later fills cover earlier ones: the
    // cross-piece comes after blade and grip to hide where they meet.
    c.Fill([&](V2 p) { return all(p) - 5; }, kOutline);
    // x - y grows along the blade: the mix is about 0.03 at the guard (46 - 82 + 40 = 4 of 120)
    // and is clamped to 1 at the tip, so the steel darkens toward the point.
    c.Fill(blade, [&](V2 p) { return Mix(Hex(0xF4F8FF), Hex(0xA9B8CC), Clamp01((p.x - p.y + 40) / 120)); });
    c.Fill([&](V2 p) { return Capsule(p, guard + V2{4, -4}, tip + V2{-4, 4}, 2); }, Hex(0xFFFFFF, 0.8f));
    c.Fill(grip, Hex(0x8A5A2B));
    c.Fill(cross, Hex(0xFFC93C));
    c.Fill([&](V2 p) { return Circle(p, pommel, 9); }, Hex(0xFFC93C));
    return c;
}

Canvas Axe() {
    Canvas c(kIcon, kIcon);
    auto handle = [&](V2 p) { return Capsule(p, {30, 110}, {88, 24}, 6); };
    std::vector<V2> head = {{70, 18}, {112, 30}, {118, 62}, {96, 74}, {76, 50}};
    // Subtracting 4 grows the polygon by 4 pixels and rounds its outer corners, so the head is
    // larger than the listed points. The outline then adds its 5 on top of that.
    auto blade = [&](V2 p) { return Polygon(p, head) - 4; };
    c.Fill([&](V2 p) { return std::min(handle(p), blade(p)) - 5; }, kOutline);
    c.Fill(handle, Hex(0x8A5A2B));
    c.Fill(blade, [&](V2 p) { return Mix(Hex(0xF4F8FF), Hex(0x9AA8BC), Clamp01((p.y - 18) / 60)); });
    c.Fill([&](V2 p) { return Capsule(p, {108, 34}, {112, 58}, 2.5f); }, Hex(0xFFFFFF, 0.85f));
    return c;
}

Canvas Hammer() {
    Canvas c(kIcon, kIcon);
    // The handle starts at y = 48, inside the head, which spans 14 to 54. As the head is filled
    // later, it hides the handle's round end and leaves no gap.
    auto handle = [&](V2 p) { return Capsule(p, {64, 48}, {64, 116}, 7); };
    auto head = [&](V2 p) { return RoundRect(p, {64, 34}, {42, 20}, 8); };
    c.Fill([&](V2 p) { return std::min(handle(p), head(p)) - 5; }, kOutline);
    c.Fill(handle, Hex(0x8A5A2B));
    c.Fill(head, [&](V2 p) { return Mix(Hex(0xC9D3E0), Hex(0x7D8A9C), Clamp01((p.y - 14) / 40)); });
    c.Fill([&](V2 p) { return RoundRect(p, {64, 22}, {34, 3}, 3); }, Hex(0xFFFFFF, 0.6f));
    return c;
}

Canvas Badge(std::uint32_t colour, bool check) {
    Canvas c(kIcon, kIcon);
    const V2 m{64, 64};
    c.Fill([&](V2 p) { return Circle(p, m, 58); }, kOutline);
    c.Fill([&](V2 p) { return Circle(p, m, 52); },
           [&](V2 p) { return Mix(Mix(Hex(colour), Hex(0xFFFFFF), 0.25f), Hex(colour), Clamp01(p.y / 128)); });
    // Both symbols are two strokes of radius 8 joined with min. The tick's strokes share the point
    // (56, 84), so the bend is round; the cross's strokes meet at the centre (64, 64).
    if (check)
        c.Fill([&](V2 p) { return std::min(Capsule(p, {38, 66}, {56, 84}, 8), Capsule(p, {56, 84}, {92, 44}, 8)); },
               Hex(0xFFFFFF));
    else
        c.Fill([&](V2 p) { return std::min(Capsule(p, {42, 42}, {86, 86}, 8), Capsule(p, {86, 42}, {42, 86}, 8)); },
               Hex(0xFFFFFF));
    return c;
}

Canvas Gem() {
    Canvas c(kIcon, kIcon);
    std::vector<V2> outer = {{34, 30}, {94, 30}, {118, 56}, {64, 118}, {10, 56}};
    c.Fill([&](V2 p) { return Polygon(p, outer) - 5; }, kOutline);
    // Adding 1 shrinks the shape by a pixel, so its soft edge falls on the outline already painted
    // beneath instead of on the transparent background. The lighter upper part is shrunk equally
    // to keep both edges flush.
    c.Fill([&](V2 p) { return Polygon(p, outer) + 1; }, Hex(0x9B51E0));
    std::vector<V2> top = {{34, 30}, {94, 30}, {118, 56}, {10, 56}};
    c.Fill([&](V2 p) { return Polygon(p, top) + 1; }, Hex(0xC38BFF));
    std::vector<V2> facet = {{44, 56}, {84, 56}, {64, 110}};
    c.Fill([&](V2 p) { return Polygon(p, facet); }, Hex(0xB070F0));
    c.Fill([&](V2 p) { return Capsule(p, {40, 40}, {56, 40}, 3); }, Hex(0xFFFFFF, 0.8f));
    return c;
}


// ---- the end-of-level and options art (its own atlas, EndMenusAtlas.png) ----

// A banner with folded tails: 9-sliced on x (the tails keep their size), drawn at its full height.
Canvas Ribbon(std::uint32_t face, std::uint32_t fold) {
    const int W = 480, H = 200;
    Canvas c(W, H);
    // The band spans x = 70 to 410 and the tails reach in to 120, so they overlap by 50 pixels
    // beneath it. Everything that must not stretch therefore ends 120 pixels from each side,
    // inside the 150-pixel borders set in main.
    const float top = 40, bottom = 160, tail = 110;
    // The tails sit lower, behind the band, cut with a notch.
    std::vector<V2> left = {{6, top + 26}, {tail + 10, top + 26}, {tail + 10, bottom + 26}, {6, bottom + 26}, {40, (top + bottom) / 2 + 26}};
    std::vector<V2> right = {{W - 6.f, top + 26}, {W - tail - 10.f, top + 26}, {W - tail - 10.f, bottom + 26},
                             {W - 6.f, bottom + 26}, {W - 40.f, (top + bottom) / 2 + 26}};
    auto band = [&](V2 p) { return RoundRect(p, {W / 2.f, (top + bottom) / 2}, {W / 2.f - 70, (bottom - top) / 2}, 10); };
    // The tails begin 6 pixels from the sides because the outline grows by 6 and so just reaches
    // the picture's edge. A thicker outline needs the tails moved inward.
    c.Fill([&](V2 p) { return std::min({Polygon(p, left), Polygon(p, right), band(p)}) - 6; }, kOutline);
    c.Fill([&](V2 p) { return Polygon(p, left); }, Mix(Hex(face), Hex(fold), 0.6f));
    c.Fill([&](V2 p) { return Polygon(p, right); }, Mix(Hex(face), Hex(fold), 0.6f));
    // The folds where the band turns under.
    std::vector<V2> foldL = {{70, bottom}, {tail + 10, bottom}, {tail + 10, bottom + 26}};
    std::vector<V2> foldR = {{W - 70.f, bottom}, {W - tail - 10.f, bottom}, {W - tail - 10.f, bottom + 26}};
    // The order matters: tails first, then the fold triangles in the 26 pixels that the tails hang
    // below the band, then the band over both. Painted earlier, the band would be covered by the
    // tails' inner ends.
    c.Fill([&](V2 p) { return Polygon(p, foldL); }, Hex(fold));
    c.Fill([&](V2 p) { return Polygon(p, foldR); }, Hex(fold));
    c.Fill(band, [&](V2 p) { return Mix(Mix(Hex(face), Hex(0xFFFFFF), 0.25f), Hex(face), Clamp01((p.y - top) / (bottom - top))); });
    // abs(y - 56) - 4 is an endless stripe from y = 52 to 60, and max with the band cuts it off at
    // the band's rounded ends. The dark stripe below works the same way around y = 148.
    c.Fill([&](V2 p) { return std::max(band(p), std::abs(p.y - (top + 16)) - 4); }, Hex(0xFFFFFF, 0.35f));
    c.Fill([&](V2 p) { return std::max(band(p), std::abs(p.y - (bottom - 12)) - 3); }, Hex(fold, 0.8f));
    return c;
}

// A panel with a coloured rim, for the defeat screen.
Canvas RimPanel(std::uint32_t rim) {
    const int S = 160;
    Canvas c(S, S);
    const V2 mid{S / 2.f, S / 2.f};
    c.Fill([&](V2 p) { return RoundRect(p, mid, {S / 2.f - 2, S / 2.f - 2}, 48); }, Hex(rim));
    // Moving the inner panel up by 2 while making it 2 shorter than wide leaves a rim of 8 pixels
    // at the top and sides and 12 at the bottom, for weight.
    c.Fill([&](V2 p) { return RoundRect(p, mid + V2{0, -2}, {S / 2.f - 10, S / 2.f - 12}, 40); }, Hex(0x1E2A3A, 0.92f));
    c.Fill([&](V2 p) { return std::abs(RoundRect(p, mid + V2{0, -2}, {S / 2.f - 14, S / 2.f - 16}, 36)) - 1.5f; },
           Hex(0xFFFFFF, 0.08f));
    return c;
}

// A sunburst behind the victory title: soft rays that fade out from the middle.
Canvas Rays() {
    const int S = 512;
    Canvas c(S, S);
    const V2 m{S / 2.f, S / 2.f};
    c.Fill([&](V2 p) { return Circle(p, m, S / 2.f - 2); }, [&](V2 p) {
        V2 d = p - m;
        float a = std::atan2(d.y, d.x);
        float r = Len(d) / (S / 2.f);
        // The factor must stay a whole number: atan2 jumps from pi to -pi on the left side, and
        // only a whole number of waves meets there without a seam. Twelve gives one ray every 30
        // degrees.
        float ray = 0.5f + 0.5f * std::cos(a * 12);
        // Sharpens the wave into separate rays: nothing below 0.35, full strength from about 0.68
        // upward.
        float w = Clamp01((ray - 0.35f) * 3);
        // Opacity is the rays' part plus a glow that falls off faster. In the middle of a ray it
        // is 0.75 + 0.25 = 1 at the centre, 0.375 + 0.0625 = 0.44 halfway out and 0 at r = 1. The
        // circle ends at 254 of 256 pixels, which keeps 1 - r positive.
        return Hex(0xFFF3C4, w * (1 - r) * 0.75f + (1 - r) * (1 - r) * 0.25f);
    });
    return c;
}

// One particle of the reward bursts: a warm glow with a bright four-point core.
Canvas Spark() {
    const int S = 64;
    Canvas c(S, S);
    const V2 m{S / 2.f, S / 2.f};
    c.Fill([&](V2 p) { return Circle(p, m, 30); }, [&](V2 p) {
        float r = Len(p - m) / 30;
        return Hex(0xFFB300, (1 - r) * (1 - r) * 0.8f);
    });
    // Four tips 26 pixels from the centre alternate with corners only 4 pixels off it on each
    // axis, which gives the thin points. They stay inside the glow's radius of 30.
    std::vector<V2> star = {{32, 6}, {36, 28}, {58, 32}, {36, 36}, {32, 58}, {28, 36}, {6, 32}, {28, 28}};
    c.Fill([&](V2 p) { return Polygon(p, star); }, Hex(0xFFE27A));
    c.Fill([&](V2 p) { return Circle(p, m, 7); }, Hex(0xFFFFFF));
    return c;
}

// A round badge for an option: blue when on, grey when off, the symbol in white; off adds a slash.
Canvas OptionBadge(bool on, const std::function<float(V2)>& symbol) {
    Canvas c(kIcon, kIcon);
    const V2 m{64, 64};
    const std::uint32_t face = on ? 0x5AC8FA : 0xA0A8B8, edge = on ? 0x2D9CDB : 0x7D8A9C;
    c.Fill([&](V2 p) { return Circle(p, m, 60); }, kOutline);
    c.Fill([&](V2 p) { return Circle(p, m, 54); }, Hex(edge));
    c.Fill([&](V2 p) { return Circle(p, m + V2{0, -3}, 50); },
           [&](V2 p) { return Mix(Mix(Hex(face), Hex(0xFFFFFF), 0.25f), Hex(face), Clamp01(p.y / 128)); });
    // `symbol` must return a distance in pixels, negative inside, because it is used twice: grown
    // by 3 as a dark halo that lifts the white from the pale face, then as it is.
    c.Fill([&](V2 p) { return symbol(p) - 3; }, Hex(0x1E2A3A, 0.35f));
    c.Fill(symbol, Hex(0xFFFFFF));
    if (!on) {
        // The wider dark stroke goes first, leaving 4 pixels of outline on each side of the red
        // one. Both come after the symbol so that the slash crosses it.
        c.Fill([&](V2 p) { return Capsule(p, {36, 36}, {92, 92}, 9); }, kOutline);
        c.Fill([&](V2 p) { return Capsule(p, {36, 36}, {92, 92}, 5); }, Hex(0xEB5757));
    }
    return c;
}

float SpeakerSymbol(V2 p, bool waves) {
    std::vector<V2> cone = {{30, 52}, {44, 52}, {62, 36}, {62, 92}, {44, 76}, {30, 76}};
    float d = Polygon(p, cone);
    if (waves) {
        V2 o{62, 64};
        for (float r : {16.f, 28.f}) {
            // Each wave is a ring 7 pixels wide, cut to the part right of x = 64 where |dy| is
            // below 1.1 times dx, about 48 degrees up and down. The wedge is not a true distance:
            // its value changes by about 1.5 per pixel, so the halo's growth of 3 adds only some 2
            // pixels at the slanted ends.
            float ring = std::abs(Len(p - o) - r) - 3.5f;
            float wedge = std::max(-(p.x - o.x - 2), std::abs(p.y - o.y) - (p.x - o.x) * 1.1f);
            d = std::min(d, std::max(ring, wedge));
        }
    }
    return d;
}

float NoteSymbol(V2 p) {
    float d = std::min(Circle(p, {48, 84}, 11), Circle(p, {84, 76}, 11));
    // Each stem stands 9 pixels right of its head's centre, inside the radius of 11, so the shapes
    // join. The second note sits 8 pixels higher throughout, and the beam slopes by the same 8.
    d = std::min(d, Capsule(p, {57, 84}, {57, 40}, 3.5f));
    d = std::min(d, Capsule(p, {93, 76}, {93, 32}, 3.5f));
    std::vector<V2> beam = {{55, 36}, {95, 28}, {95, 40}, {55, 48}};
    return std::min(d, Polygon(p, beam));
}

float PhoneSymbol(V2 p, bool wiggles) {
    // The body is only a contour 7 pixels wide, so the badge's face shows through as the screen,
    // and the dot fits inside the lower edge.
    float d = std::abs(RoundRect(p, {64, 64}, {16, 28}, 6)) - 3.5f;
    d = std::min(d, Circle(p, {64, 84}, 3.5f));
    if (wiggles)
        for (float side : {-1.f, 1.f}) {
            // `side` mirrors the zigzag: on the right x goes 92, 98, 92, 98 and on the left 36,
            // 30, 36, 30. Consecutive strokes share their end points, so the line has no breaks.
            d = std::min(d, Capsule(p, {64 + side * 28, 50}, {64 + side * 34, 58}, 3));
            d = std::min(d, Capsule(p, {64 + side * 34, 58}, {64 + side * 28, 66}, 3));
            d = std::min(d, Capsule(p, {64 + side * 28, 66}, {64 + side * 34, 74}, 3));
        }
    return d;
}

// The options gear: a white cog on the secondary colour.
Canvas Gear() {
    Canvas c(kIcon, kIcon);
    const V2 m{64, 64};
    c.Fill([&](V2 p) { return Circle(p, m, 60); }, kOutline);
    c.Fill([&](V2 p) { return Circle(p, m, 54); }, Hex(0x2D9CDB));
    c.Fill([&](V2 p) { return Circle(p, m + V2{0, -3}, 50); },
           [&](V2 p) { return Mix(Mix(Hex(0x5AC8FA), Hex(0xFFFFFF), 0.25f), Hex(0x5AC8FA), Clamp01(p.y / 128)); });
    auto cog = [&](V2 p) {
        V2 d = p - (m + V2{0, -2});
        float a = std::atan2(d.y, d.x);
        // Eight waves around the circle are scaled and clamped into flat-topped teeth: 0 where the
        // cosine is at most 0.1, 1 from 0.35 upward, with short slopes between. The radius below
        // thus moves between 26 and 34.
        float teeth = Clamp01((std::cos(a * 8) - 0.1f) * 4);
        float body = Len(d) - (26 + 8 * teeth);
        // Max with the negated inner circle cuts a hole of radius 11, through which the badge's
        // face shows.
        return std::max(body, -(Len(d) - 11));
    };
    c.Fill([&](V2 p) { return cog(p) - 3; }, Hex(0x1E2A3A, 0.35f));
    c.Fill(cog, Hex(0xFFFFFF));
    return c;
}

// A cracked shield: the defeat screen's emblem.
Canvas BrokenShield() {
    Canvas c(256, 256);
    std::vector<V2> shield = {{40, 40}, {128, 18}, {216, 40}, {208, 140}, {128, 236}, {48, 140}};
    c.Fill([&](V2 p) { return Polygon(p, shield) - 8; }, kOutline);
    c.Fill([&](V2 p) { return Polygon(p, shield); },
           [&](V2 p) { return Mix(Hex(0x8FA3BF), Hex(0x5B6B82), Clamp01((p.y - 20) / 220)); });
    std::vector<V2> inner = {{66, 60}, {128, 44}, {190, 60}, {184, 134}, {128, 204}, {72, 134}};
    c.Fill([&](V2 p) { return std::abs(Polygon(p, inner)) - 4; }, Hex(0xFFFFFF, 0.25f));
    // The crack, cut through with the outline colour.
    auto crack = [&](V2 p) {
        // Each stroke starts where the last one ended, so the crack is unbroken. It runs from y =
        // 16 to 240, just past the shield's points at 18 and 236, so it merges with the outline at
        // both ends and splits the shield completely.
        return std::min({Capsule(p, {134, 16}, {116, 80}, 5), Capsule(p, {116, 80}, {146, 128}, 5),
                         Capsule(p, {146, 128}, {120, 176}, 5), Capsule(p, {120, 176}, {130, 240}, 5)});
    };
    c.Fill(crack, kOutline);
    return c;
}

// ---- the atlas ----

struct Placed {
    // The name is also the sprite's file name. Both atlases write into the same folder, so it must
    // be unique across the two, not just within one.
    std::string name;
    Canvas picture;
    int x = 0, y = 0;  // top-left in the atlas
    int border[4] = {0, 0, 0, 0};  // left, bottom, right, top
    bool icon = false;
};

// Packs the sprites into one picture and writes it with a Sprite file per sprite (and, for the main
// atlas, the Icons sheet of its icons).
bool WriteAtlas(const std::string& out, const std::string& atlas, std::vector<Placed>& sprites, bool withSheet) {
    // Shelf packing, four pixels apart.
    const int A = 1024;
    // Packing must come first, as the composed picture and the rects below depend on x and y. A
    // non-null result is the sprite that found no room; nothing has been written at that point.
    if (const Placed* s = PackShelves(sprites, A, A)) {
        std::fprintf(stderr, "ui_art: %s does not fit in %s\n", s->name.c_str(), atlas.c_str());
        return false;
    }
    const std::vector<std::uint8_t> pixels = ComposeAtlas(sprites, A, A);
    if (!stbi_write_png((out + "/" + atlas + ".png").c_str(), A, A, 4, pixels.data(), A * 4)) {
        std::fprintf(stderr, "ui_art: cannot write %s/%s.png\n", out.c_str(), atlas.c_str());
        return false;
    }
    // Rects in files have their origin at the bottom left of the picture.
    auto rectJson = [&](const Placed& s) {
        // The solid patch is read from its middle so bilinear filtering never reaches its edge.
        int inset = s.name == "White" ? 2 : 0;
        char buf[160];
        // Flips y from the top-down atlas: a sprite 200 high at y = 4 gets 1024 - 204 = 820. For
        // "White" the inset moves the corner in by 2 and takes 4 off each side, leaving the middle
        // 4 x 4 of 8 x 8.
        std::snprintf(buf, sizeof buf, "{\"x\": %d, \"y\": %d, \"width\": %d, \"height\": %d}", s.x + inset,
                      A - (s.y + s.picture.h) + inset, s.picture.w - 2 * inset, s.picture.h - 2 * inset);
        return std::string(buf);
    };
    std::string sheet = "{\"$type\": \"SpriteSheet\", \"texture\": \"Art/UI/" + atlas + "\", \"sprites\": [\n";
    bool first = true;
    for (const auto& s : sprites) {
        char border[96];
        std::snprintf(border, sizeof border, "[%d, %d, %d, %d]", s.border[0], s.border[1], s.border[2], s.border[3]);
        // Names are inserted without escaping, so they must not contain quotes or backslashes. The
        // border keeps the order left, bottom, right, top.
        std::string json = "{\"$type\": \"Sprite\", \"texture\": \"Art/UI/" + atlas + "\", \"rect\": " + rectJson(s) +
                           ", \"border\": " + border + ", \"pixelsPerUnit\": 200}\n";
        // A failure here stops at once and leaves the atlas picture and the sprite files written
        // so far in the folder.
        if (!WriteText(out + "/" + s.name + ".json", json)) return false;
        if (s.icon) {
            // The separator goes before each entry except the first, since JSON allows no trailing
            // comma; with no icons the list is simply empty.
            sheet += std::string(first ? "" : ",\n") + "  {\"name\": \"" + s.name + "\", \"rect\": " + rectJson(s) + "}";
            first = false;
        }
    }
    sheet += "\n]}\n";
    // The sheet's file name is fixed, so only one atlas may pass `withSheet`; a second would
    // overwrite the first one's icons.
    if (withSheet && !WriteText(out + "/Icons.json", sheet)) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ui_art OUTPUT_DIR\n");
        return 2;
    }
    // The folder has to exist already, as nothing here creates it. Wrong usage returns 2, a failed
    // pack or write 1.
    const std::string out = argv[1];
    std::vector<Placed> sprites;
    // Takes the canvas by value and moves it into the list, so its pixels need not be copied
    // again. Borders left at 0 mean the sprite is not sliced.
    auto add = [&](std::string name, Canvas c, int l = 0, int b = 0, int r = 0, int t = 0, bool icon = false) {
        Placed p{std::move(name), std::move(c)};
        p.border[0] = l;
        p.border[1] = b;
        p.border[2] = r;
        p.border[3] = t;
        p.icon = icon;
        sprites.push_back(std::move(p));
    };
    // The bottom border is larger because the raised face ends 20 pixels above the picture's lower
    // edge and has a corner radius of 50, so its curve begins 70 pixels up. The pressed version
    // uses the same borders so that swapping them does not shift the layout.
    add("ButtonPrimary", Button(0xFFC93C, 0xE0A800, false), 60, 70, 60, 60);
    add("ButtonPrimaryPressed", Button(0xFFC93C, 0xE0A800, true), 60, 70, 60, 60);
    add("ButtonSecondary", Button(0x5AC8FA, 0x2D9CDB, false), 60, 70, 60, 60);
    add("ButtonSecondaryPressed", Button(0x5AC8FA, 0x2D9CDB, true), 60, 70, 60, 60);
    add("Panel", Panel(), 56, 56, 56, 56);
    add("BarTrack", Bar(0, true), 24, 22, 24, 22);
    add("BarFill", Bar(0x6FCF57, false), 24, 22, 24, 22);
    add("BarFillGold", Bar(0xFFC93C, false), 24, 22, 24, 22);
    add("Disc", Disc(256, 0xFFC93C));
    // The inset in WriteAtlas looks for exactly this name; renaming the sprite would drop the
    // inset.
    add("White", Solid());
    add("coin", Coin(), 0, 0, 0, 0, true);
    add("star", Star(), 0, 0, 0, 0, true);
    add("sword", Sword(), 0, 0, 0, 0, true);
    add("axe", Axe(), 0, 0, 0, 0, true);
    add("hammer", Hammer(), 0, 0, 0, 0, true);
    add("check", Badge(0x27AE60, true), 0, 0, 0, 0, true);
    add("cross", Badge(0xEB5757, false), 0, 0, 0, 0, true);
    add("gem", Gem(), 0, 0, 0, 0, true);

    if (!WriteAtlas(out, "UiAtlas", sprites, true)) return 1;

    std::vector<Placed> endSprites;
    auto addEnd = [&](std::string name, Canvas c, int l = 0, int b = 0, int r = 0, int t = 0) {
        Placed p{std::move(name), std::move(c)};
        p.border[0] = l;
        p.border[1] = b;
        p.border[2] = r;
        p.border[3] = t;
        endSprites.push_back(std::move(p));
    };
    addEnd("RibbonGold", Ribbon(0xFFB300, 0xC77800), 150, 96, 150, 96);
    addEnd("RibbonSlate", Ribbon(0x6B7A90, 0x46536A), 150, 96, 150, 96);
    addEnd("PanelDefeat", RimPanel(0xEB5757), 56, 56, 56, 56);
    addEnd("Rays", Rays());
    addEnd("BrokenShield", BrokenShield());
    addEnd("spark", Spark());
    // The symbols with a second parameter need a lambda to fix it, while NoteSymbol already fits
    // the expected signature. The off versions also lose their waves or wiggles, so the slash is
    // not the only difference.
    addEnd("SoundOn", OptionBadge(true, [](V2 p) { return SpeakerSymbol(p, true); }));
    addEnd("SoundOff", OptionBadge(false, [](V2 p) { return SpeakerSymbol(p, false); }));
    addEnd("MusicOn", OptionBadge(true, NoteSymbol));
    addEnd("MusicOff", OptionBadge(false, NoteSymbol));
    addEnd("VibrationOn", OptionBadge(true, [](V2 p) { return PhoneSymbol(p, true); }));
    addEnd("VibrationOff", OptionBadge(false, [](V2 p) { return PhoneSymbol(p, false); }));
    addEnd("Gear", Gear());
    if (!WriteAtlas(out, "EndMenusAtlas", endSprites, false)) return 1;
    std::printf("ui_art: %zu sprites written to %s\n", sprites.size() + endSprites.size(), out.c_str());
    return 0;
}
