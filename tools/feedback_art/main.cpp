// feedback_art: draws the feedback layer's sprites — the tutorial hand, its tap ripple and the icons
// that float and fly (coin, spark, heart, skull) — into one atlas (FeedbackAtlas.png, at 2x the
// 946 x 2048 reference) and writes a Sprite file for each. Shapes are signed distances in pixels
// (negative inside), outlined in the interface's dark #1E2A3A like every other icon; the output is
// the same bytes on every run.
//   feedback_art _Game/Art/Feedbacks
//   tools/feedback_art/regenerate [OUT]   # the entry point (tools/README.md): builds this and writes OUT/_Game/Art/Feedbacks
#include "../common/Draw2D.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <string>
#include <vector>

namespace {

using namespace draw2d;

constexpr float kPi = 3.14159265f;

float Union(std::initializer_list<float> d) { return std::min(d); }

// ---- the sprites (painted in a y-down frame: y = 0 is the top row) ----

// A pointing hand in a white glove with a blue cuff, index finger up; its fingertip is the sprite's
// pivot (kHandPivot), so the hand presses toward what it points at.
constexpr int kHandW = 320, kHandH = 400;
Canvas Hand() {
    Canvas c(kHandW, kHandH);
    auto finger = [](V2 p) { return Capsule(p, {138, 44}, {138, 210}, 33); };
    auto palm = [](V2 p) { return RoundRect(p, {178, 268}, {92, 82}, 56); };
    auto knuckle1 = [](V2 p) { return Capsule(p, {190, 196}, {232, 196}, 30); };
    auto knuckle2 = [](V2 p) { return Capsule(p, {196, 250}, {246, 250}, 28); };
    auto knuckle3 = [](V2 p) { return Capsule(p, {196, 300}, {238, 300}, 26); };
    auto thumb = [](V2 p) { return Capsule(p, {84, 300}, {120, 240}, 30); };
    auto cuff = [](V2 p) { return RoundRect(p, {182, 366}, {86, 26}, 14); };
    auto glove = [&](V2 p) { return Union({finger(p), palm(p), knuckle1(p), knuckle2(p), knuckle3(p), thumb(p)}); };
    // Drop shadow, outline, then the glove lit from the top left.
    c.Fill([&](V2 p) { return std::min(glove(p + V2{-8, -10}), cuff(p + V2{-8, -10})) - 8; }, Hex(0x000000, 0.22f));
    c.Fill([&](V2 p) { return std::min(glove(p), cuff(p)) - 8; }, kOutline);
    const Rgba light = Hex(0xFFFFFF), shade = Hex(0xD9E2F0);
    c.Fill(glove, [&](V2 p) { return Mix(light, shade, Clamp01((p.x - 90) / 200 * 0.6f + (p.y - 40) / 340 * 0.6f)); });
    // Creases between the folded fingers and along the thumb, in the outline colour.
    c.Fill([&](V2 p) { return std::abs(knuckle1(p)) - 3.5f; }, kOutline);
    c.Fill([&](V2 p) { return std::max(std::abs(knuckle2(p)) - 3.5f, -(p.x - 170)); }, kOutline);
    c.Fill([&](V2 p) { return std::max({std::abs(knuckle3(p)) - 3.5f, -(p.x - 172), p.y - 300}); }, kOutline);
    c.Fill([&](V2 p) { return std::max({std::abs(thumb(p)) - 3.5f, p.y - 300, -(p.x - 100)}); }, kOutline);
    // A gloss streak down the finger.
    c.Fill([&](V2 p) { return Capsule(p, {124, 62}, {124, 150}, 7); }, Hex(0xFFFFFF, 0.9f));
    c.Fill(cuff, [&](V2 p) { return Mix(Hex(0x7FD6FF), Hex(0x2D9CDB), Clamp01((p.y - 340) / 52)); });
    c.Fill([&](V2 p) { return RoundRect(p, {182, 356}, {70, 5}, 5); }, Hex(0xFFFFFF, 0.45f));
    return c;
}
// The fingertip, as a pivot (0..1, origin bottom left).
constexpr float kHandPivotX = 138.f / kHandW, kHandPivotY = 1.f - 26.f / kHandH;

// A soft white ring the fingertip sends out on each tap.
Canvas Ripple() {
    const int S = 160;
    Canvas c(S, S);
    const V2 m{S / 2.f, S / 2.f};
    c.Fill([&](V2 p) { return std::abs(Circle(p, m, 66)) - 8; }, Hex(0xFFFFFF, 0.95f));
    c.Fill([&](V2 p) { return std::abs(Circle(p, m, 54)) - 3.5f; }, Hex(0xFFFFFF, 0.45f));
    return c;
}

constexpr int kIcon = 128;

// The burst coin: gold with a rim, a stamped star and a bright glint.
Canvas Coin() {
    Canvas c(kIcon, kIcon);
    const V2 m{64, 64};
    c.Fill([&](V2 p) { return Circle(p, m, 58); }, kOutline);
    c.Fill([&](V2 p) { return Circle(p, m, 52); }, Hex(0xE0A800));
    c.Fill([&](V2 p) { return Circle(p, m + V2{0, -3}, 47); },
           [&](V2 p) { return Mix(Hex(0xFFE27A), Hex(0xFFB300), Clamp01((p.y - 14) / 96)); });
    std::vector<V2> star;
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2 + float(i) * kPi / 5, r = i % 2 ? 11.f : 26.f;
        star.push_back({64 + std::cos(a) * r, 62 + std::sin(a) * r});
    }
    c.Fill([&](V2 p) { return Polygon(p, star) - 1; }, Hex(0xE0A800));
    c.Fill([&](V2 p) { return Capsule(p, {36, 40}, {50, 28}, 5); }, Hex(0xFFFFFF, 0.8f));
    return c;
}

// A four-pointed spark for hits and joins, white-hot in the middle.
Canvas Spark() {
    Canvas c(kIcon, kIcon);
    std::vector<V2> pts;
    for (int i = 0; i < 8; ++i) {
        float a = -kPi / 2 + float(i) * kPi / 4, r = i % 2 ? 16.f : 58.f;
        pts.push_back({64 + std::cos(a) * r, 64 + std::sin(a) * r});
    }
    c.Fill([&](V2 p) { return Polygon(p, pts) - 4; }, kOutline);
    c.Fill([&](V2 p) { return Polygon(p, pts); },
           [&](V2 p) { return Mix(Hex(0xFFFFFF), Hex(0xFFB300), Clamp01(Len(p - V2{64, 64}) / 50)); });
    return c;
}

// A heart for healing.
Canvas Heart() {
    Canvas c(kIcon, kIcon);
    auto heart = [](V2 p) {
        float lobes = std::min(Circle(p, {44, 48}, 28), Circle(p, {84, 48}, 28));
        std::vector<V2> tip = {{18, 58}, {110, 58}, {64, 112}};
        return std::min(lobes, Polygon(p, tip));
    };
    c.Fill([&](V2 p) { return heart(p) - 5; }, kOutline);
    c.Fill(heart, [&](V2 p) { return Mix(Hex(0xFF8A8A), Hex(0xEB5757), Clamp01((p.y - 20) / 90)); });
    c.Fill([&](V2 p) { return Capsule(p, {36, 38}, {46, 32}, 6); }, Hex(0xFFFFFF, 0.75f));
    return c;
}

// A skull for a defeated enemy.
Canvas Skull() {
    Canvas c(kIcon, kIcon);
    auto head = [](V2 p) { return std::min(Circle(p, {64, 54}, 42), RoundRect(p, {64, 92}, {26, 20}, 8)); };
    c.Fill([&](V2 p) { return head(p) - 5; }, kOutline);
    c.Fill(head, [&](V2 p) { return Mix(Hex(0xFFFFFF), Hex(0xC9D3E0), Clamp01((p.y - 12) / 100)); });
    c.Fill([&](V2 p) { return Circle(p, {47, 58}, 12); }, kOutline);
    c.Fill([&](V2 p) { return Circle(p, {81, 58}, 12); }, kOutline);
    std::vector<V2> nose = {{64, 70}, {57, 82}, {71, 82}};
    c.Fill([&](V2 p) { return Polygon(p, nose); }, kOutline);
    for (float x : {54.f, 64.f, 74.f}) c.Fill([&](V2 p) { return Capsule(p, {x, 96}, {x, 108}, 2.5f); }, kOutline);
    return c;
}

// ---- the atlas ----

struct Placed {
    std::string name;
    Canvas picture;
    int x = 0, y = 0;  // top-left in the atlas
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: feedback_art OUTPUT_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    std::vector<Placed> sprites;
    auto add = [&](std::string name, Canvas c) { sprites.push_back(Placed{std::move(name), std::move(c)}); };
    add("Hand", Hand());
    add("Ripple", Ripple());
    add("Coin", Coin());
    add("Spark", Spark());
    add("Heart", Heart());
    add("Skull", Skull());

    // Shelf packing, four pixels apart, in a 1024 x 512 atlas.
    const int A = 1024, AH = 512;
    if (const Placed* s = PackShelves(sprites, A, AH)) {
        std::fprintf(stderr, "feedback_art: the atlas is too small for %s\n", s->name.c_str());
        return 1;
    }
    const std::vector<std::uint8_t> atlas = ComposeAtlas(sprites, A, AH);
    if (!stbi_write_png((out + "/FeedbackAtlas.png").c_str(), A, AH, 4, atlas.data(), A * 4)) {
        std::fprintf(stderr, "feedback_art: cannot write %s/FeedbackAtlas.png\n", out.c_str());
        return 1;
    }
    for (const auto& s : sprites) {
        // Rects in files have their origin at the bottom left of the picture.
        char json[256];
        std::snprintf(json, sizeof json,
                      "{\"$type\": \"Sprite\", \"texture\": \"Art/Feedbacks/FeedbackAtlas\", \"rect\": {\"x\": %d, "
                      "\"y\": %d, \"width\": %d, \"height\": %d}, \"border\": [0, 0, 0, 0], \"pixelsPerUnit\": 200}\n",
                      s.x, AH - (s.y + s.picture.h), s.picture.w, s.picture.h);
        if (!WriteText(out + "/" + s.name + ".json", json)) return 1;
    }
    std::printf("feedback_art: %zu sprites written to %s (hand pivot %.4f, %.4f)\n", sprites.size(), out.c_str(),
                double(kHandPivotX), double(kHandPivotY));
    return 0;
}
