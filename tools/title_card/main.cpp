// title_card: draws the start-up pictures: the splash's title card (a meadow under the sky, the forge's
// crossed sword and axe on a tile grid), the loading screen's background (the night-blue forge with a
// faint tile pattern) and the start menu's tapping hand. Each is its own texture (Pictures/<Name>.png)
// with a Sprite file (<Name>.json). With --icons it draws the browser app's icons instead: the emblem
// on the loading screen's blue, square, with the emblem inside the middle 80 % that a round mask keeps.
// Shapes are signed distances in pixels (negative inside); the output is the same bytes on every run.
//   title_card _Game/Art/UI
//   title_card --icons web/icons
//   tools/title_card/regenerate [OUT]   # the entry point (tools/README.md): builds this and writes OUT/_Game/Art/UI
#include "../common/Draw2D.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace draw2d;

// The forge's emblem: a sword and an axe crossed over a 3 x 3 tile plate, centred at c, `s` pixels a unit.
void Emblem(Canvas& c, V2 at, float s) {
    // The tile plate, slightly turned, with its seams.
    auto plate = [&](V2 p) { return RoundRect(Turn(p, at, -8), at, {1.55f * s, 1.55f * s}, 0.28f * s); };
    c.Fill([&](V2 p) { return plate(p) - 0.08f * s; }, kOutline);
    c.Fill(plate, Hex(0xFFC93C));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const V2 cell{at.x + (i - 1) * 1.0f * s, at.y + (j - 1) * 1.0f * s};
            const std::uint32_t tone = (i + j) % 2 ? 0xFFD54F : 0xF2B632;
            c.Fill([&](V2 p) { return RoundRect(Turn(p, at, -8), cell, {0.42f * s, 0.42f * s}, 0.12f * s); }, Hex(tone));
        }
    // Sword: blade, guard, grip, pommel, turned one way.
    const float a1 = 40;
    auto sword = [&](V2 p) {
        V2 q = Turn(p, at, a1);
        float blade = Polygon(q, {{at.x - 0.22f * s, at.y - 0.6f * s}, {at.x + 0.22f * s, at.y - 0.6f * s},
                                  {at.x + 0.22f * s, at.y - 2.5f * s}, {at.x, at.y - 2.9f * s}, {at.x - 0.22f * s, at.y - 2.5f * s}});
        float guard = RoundRect(q, {at.x, at.y - 0.5f * s}, {0.7f * s, 0.13f * s}, 0.1f * s);
        float grip = RoundRect(q, {at.x, at.y + 0.1f * s}, {0.12f * s, 0.55f * s}, 0.08f * s);
        float pommel = Circle(q, {at.x, at.y + 0.78f * s}, 0.2f * s);
        return std::min({blade, guard, grip, pommel});
    };
    c.Fill([&](V2 p) { return sword(p) - 0.09f * s; }, kOutline);
    c.Fill([&](V2 p) {
        V2 q = Turn(p, at, a1);
        return Polygon(q, {{at.x - 0.22f * s, at.y - 0.6f * s}, {at.x + 0.22f * s, at.y - 0.6f * s},
                           {at.x + 0.22f * s, at.y - 2.5f * s}, {at.x, at.y - 2.9f * s}, {at.x - 0.22f * s, at.y - 2.5f * s}});
    }, Hex(0xE8EEF5));
    c.Fill([&](V2 p) {
        V2 q = Turn(p, at, a1);
        return Polygon(q, {{at.x, at.y - 0.6f * s}, {at.x + 0.22f * s, at.y - 0.6f * s}, {at.x + 0.22f * s, at.y - 2.5f * s}, {at.x, at.y - 2.9f * s}});
    }, Hex(0xB8C4D6));
    c.Fill([&](V2 p) { return RoundRect(Turn(p, at, a1), {at.x, at.y - 0.5f * s}, {0.7f * s, 0.13f * s}, 0.1f * s); }, Hex(0x2F80ED));
    c.Fill([&](V2 p) { return RoundRect(Turn(p, at, a1), {at.x, at.y + 0.1f * s}, {0.12f * s, 0.55f * s}, 0.08f * s); }, Hex(0x8D5A3B));
    c.Fill([&](V2 p) { return Circle(Turn(p, at, a1), {at.x, at.y + 0.78f * s}, 0.2f * s); }, Hex(0x56CCF2));
    // Axe: haft and a curved head, turned the other way.
    const float a2 = -40;
    // A bearded head: a wide convex edge away from the haft, hollowed toward it, on a socket.
    auto head = [&](V2 q) {
        float body = Circle(q, {at.x + 0.3f * s, at.y - 2.0f * s}, 0.95f * s);
        float keep = RoundRect(q, {at.x + 0.68f * s, at.y - 2.0f * s}, {0.58f * s, 0.9f * s}, 0.08f * s);
        float hollow = Circle(q, {at.x - 0.15f * s, at.y - 2.0f * s}, 0.55f * s);
        float socket = RoundRect(q, {at.x + 0.15f * s, at.y - 2.0f * s}, {0.28f * s, 0.3f * s}, 0.08f * s);
        return std::min(std::max({body, keep, -hollow}), socket);
    };
    auto axe = [&](V2 p) {
        V2 q = Turn(p, at, a2);
        return std::min(RoundRect(q, {at.x, at.y - 0.7f * s}, {0.13f * s, 2.1f * s}, 0.1f * s), head(q));
    };
    c.Fill([&](V2 p) { return axe(p) - 0.09f * s; }, kOutline);
    c.Fill([&](V2 p) { return RoundRect(Turn(p, at, a2), {at.x, at.y - 0.7f * s}, {0.13f * s, 2.1f * s}, 0.1f * s); }, Hex(0x9C6644));
    c.Fill([&](V2 p) { return head(Turn(p, at, a2)); }, Hex(0xA0A8B8));
    c.Fill([&](V2 p) {  // the bright cutting edge
        V2 q = Turn(p, at, a2);
        return std::max(head(q), -Circle(q, {at.x + 0.12f * s, at.y - 2.0f * s}, 0.9f * s));
    }, Hex(0xDDE3EC));
}

Canvas TitleCard() {
    // Painted back to front: sky, hills, meadow, path, trees, then the emblem. Moving a step
    // changes what covers what.
    const int W = 473, H = 1024;
    Canvas c(W, H);
    // Sky: #6EC6FF at the top to #D6F1FF at the horizon.
    const float horizon = H * 0.68f;
    c.Each([&](V2 p) {
        const float t = Clamp01(p.y / horizon);
        // Squaring t holds the deeper blue longer: halfway to the horizon the mix is only a
        // quarter.
        Rgba sky = Mix(Hex(0x6EC6FF), Hex(0xD6F1FF), t * t);
        // Soft rays from the emblem.
        const V2 d = p - V2{W * 0.5f, H * 0.36f};
        const float ang = std::atan2(d.y, d.x);
        // Twelve rays. The factor must be whole, or a seam would show where the angle jumps from
        // pi to -pi.
        const float ray = 0.5f + 0.5f * std::cos(ang * 12);
        // Reaches zero at 0.6 of the height, about 614 pixels out, and is squared below for a soft
        // end.
        const float fall = Clamp01(1 - Len(d) / (H * 0.6f));
        return Mix(sky, Hex(0xFFFFFF), 0.18f * ray * fall * fall);
    });
    // Hills, the path and the meadow.
    c.Fill([&](V2 p) { return Circle(p, {W * 0.1f, horizon + 420}, 470); }, Hex(0x92D67F));
    // The centre lies 380 below the horizon with radius 430, so just the top 50 pixels rise above
    // it.
    c.Fill([&](V2 p) { return Circle(p, {W * 0.95f, horizon + 380}, 430); }, Hex(0x86CF73));
    // Not a true distance, only inside or outside, so this straight edge gets no antialiasing.
    c.Fill([&](V2 p) { return p.y < horizon + 70 ? 1.f : -1.f; }, Hex(0x7BC86C));
    // Widens from 6% of the width at the far end to 56% at the bottom edge, about 28 to 265
    // pixels, for perspective.
    c.Fill([&](V2 p) {
        return Polygon(p, {{W * 0.47f, horizon + 40}, {W * 0.53f, horizon + 40}, {W * 0.78f, float(H)}, {W * 0.22f, float(H)}});
    }, Hex(0xE8C987));
    for (int i = 0; i < 5; ++i) {
        // The square term spreads the stones as they come nearer: 90, 134, 206 and 306 pixels
        // below the horizon for the first four, while r grows with them.
        const float y = horizon + 90 + i * i * 14.f + i * 30.f;
        const float r = 5 + i * 3.5f;
        c.Fill([&](V2 p) { return RoundRect(p, {W * (0.48f + 0.03f * float(i % 2)), y}, {r * 1.4f, r * 0.6f}, r * 0.5f); }, Hex(0xC9A66B));
    }
    // Trees as stacked cones on both sides.
    auto tree = [&](float x, float base, float s) {
        c.Fill([&](V2 p) { return RoundRect(p, {x, base - 12 * s}, {5 * s, 14 * s}, 2 * s); }, Hex(0x8D5A3B));
        c.Fill([&](V2 p) { return Polygon(p, {{x - 30 * s, base - 20 * s}, {x + 30 * s, base - 20 * s}, {x, base - 80 * s}}); }, Hex(0x3FA34D));
        c.Fill([&](V2 p) { return Polygon(p, {{x - 22 * s, base - 55 * s}, {x + 22 * s, base - 55 * s}, {x, base - 108 * s}}); }, Hex(0x2E8B57));
    };
    tree(46, horizon + 70, 1.1f);
    tree(96, horizon + 40, 0.8f);
    tree(W - 60.f, horizon + 80, 1.2f);
    tree(W - 118.f, horizon + 42, 0.75f);
    // At 62 pixels a unit, the sword's tip is 2.9 units or about 180 pixels from the centre.
    Emblem(c, {W * 0.5f, H * 0.40f}, 62);
    return c;
}

Canvas LoadingBackground() {
    const int W = 237, H = 512;
    Canvas c(W, H);
    c.Each([&](V2 p) {
        const float t = Clamp01(p.y / H);
        // The power below 1 darkens a little early: halfway down the mix is already about 0.57.
        Rgba base = Mix(Hex(0x2F80ED), Hex(0x1E2A3A), std::pow(t, 0.8f));
        // A faint grid of rounded tiles, brighter at the top.
        const float cell = 40;
        // Repeats one cell: q runs from -20 to 20 in each direction, so a tile of half size 16
        // leaves 8 pixels between neighbours. The sample coordinates are positive, as fmod needs
        // here.
        const V2 q{std::fmod(p.x + 6, cell) - cell / 2, std::fmod(p.y, cell) - cell / 2};
        const float d = RoundRect(q, {0, 0}, {16, 16}, 5);
        // Uses the distance to the tile's edge from either side, so only a thin line is drawn:
        // full up to 0.3 pixels away, gone at 1.3.
        const float line = Clamp01(0.5f - std::abs(d) + 0.8f);
        return Mix(base, Hex(0x56CCF2), 0.10f * line * (1 - t));
    });
    return c;
}

// A pointing hand seen from its back, index finger up, at 2x for a 150-unit icon.
Canvas Hand() {
    const int S = 300;
    Canvas c(S, S);
    // One union of palm, fingers and thumb, so the outline below follows the whole hand and no
    // lines appear where the parts meet.
    auto hand = [&](V2 p) {
        float palm = RoundRect(p, {150, 200}, {70, 62}, 40);
        float index = Capsule(p, {128, 150}, {128, 48}, 26);
        float f2 = Capsule(p, {170, 160}, {172, 130}, 24);
        float f3 = Capsule(p, {204, 170}, {206, 146}, 22);
        float thumb = Capsule(p, {92, 210}, {58, 168}, 24);
        return std::min({palm, index, f2, f3, thumb});
    };
    c.Fill([&](V2 p) { return hand(p) - 9; }, kOutline);
    c.Fill(hand, Hex(0xFFFFFF));
    c.Fill([&](V2 p) { return Capsule(p, {120, 250}, {190, 250}, 5); }, Hex(0xD6E4F0));
    c.Fill([&](V2 p) { return Capsule(p, {120, 64}, {120, 90}, 6); }, Hex(0xFFE0C8));
    return c;
}

// The app icon, S pixels square: the loading background's blue-to-night gradient and tiles, the emblem
// centred a little low so the blades' tips stay inside the maskable safe circle.
Canvas AppIcon(int S) {
    Canvas c(S, S);
    const float k = float(S) / 512.f;
    c.Each([&](V2 p) {
        const float t = Clamp01(p.y / float(S));
        Rgba base = Mix(Hex(0x2F80ED), Hex(0x1E2A3A), std::pow(t, 0.8f));
        const float cell = 64 * k;
        const V2 q{std::fmod(p.x + 10 * k, cell) - cell / 2, std::fmod(p.y, cell) - cell / 2};
        const float d = RoundRect(q, {0, 0}, {26 * k, 26 * k}, 8 * k);
        const float line = Clamp01(0.5f - std::abs(d) + 1.2f * k);
        return Mix(base, Hex(0x56CCF2), 0.12f * line * (1 - t));
    });
    Emblem(c, {S * 0.5f, S * 0.6f}, 68 * k);
    return c;
}

// Writes the picture, then the sprite that refers to it. The Pictures folder must already exist,
// and a picture stays on disk if its sprite cannot be opened.
bool WriteSprite(const std::string& dir, const std::string& name, const Canvas& c) {
    // The picture and its sprite cannot share a path: pictures go one folder down.
    if (!c.Write(dir + "/Pictures/" + name + ".png")) return false;
    FILE* f = std::fopen((dir + "/" + name + ".json").c_str(), "wb");
    if (!f) return false;
    // The rect covers the whole picture. The name goes in unescaped, so it must not contain quotes
    // or backslashes. The texture path is fixed and does not follow `dir`.
    std::fprintf(f,
                 "{\"$type\": \"Sprite\", \"texture\": \"Art/UI/Pictures/%s\", \"rect\": {\"x\": 0, \"y\": 0, \"width\": %d, \"height\": "
                 "%d}, \"border\": [0, 0, 0, 0], \"pixelsPerUnit\": 200}\n",
                 name.c_str(), c.w, c.h);
    std::fclose(f);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: title_card OUTPUT_DIR\n");
        return 2;
    }
    if (std::string(argv[1]) == "--icons") {
        if (argc < 3) {
            std::fprintf(stderr, "usage: title_card --icons OUTPUT_DIR\n");
            return 2;
        }
        const std::string dir = argv[2];
        std::filesystem::create_directories(dir);
        for (int size : {192, 512})
            if (!AppIcon(size).Write(dir + "/icon-" + std::to_string(size) + ".png")) {
                std::fprintf(stderr, "title_card: cannot write into %s\n", dir.c_str());
                return 1;
            }
        std::printf("title_card: 2 icons written to %s\n", dir.c_str());
        return 0;
    }
    const std::string out = argv[1];
    std::filesystem::create_directories(out + "/Pictures");
    if (!WriteSprite(out, "TitleCard", TitleCard()) || !WriteSprite(out, "LoadingBackground", LoadingBackground()) ||
        !WriteSprite(out, "Hand", Hand())) {
        std::fprintf(stderr, "title_card: cannot write into %s\n", out.c_str());
        return 1;
    }
    std::printf("title_card: 3 pictures written to %s\n", out.c_str());
    return 0;
}
